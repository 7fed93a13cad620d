#include "engine/physics/detail/BulletPool.h"

#include <LinearMath/btAlignedAllocator.h>

#include <mutex>

#include "engine/core/BlockPool.h"

namespace engine {

namespace {

// 1 MiB taken ahead: a level's bodies, joints and pairs fit, so play carves no new chunk.
constexpr int SPARE_CHUNKS = 16;

// Made on first use and never destroyed: Bullet objects with static lifetime may free blocks
// after every other static object of ours is gone.
BlockPool& ThePool() {
    // process-wide: memory kept for reuse, as the C allocator keeps it; no game's state is left in a freed block
    static BlockPool* pool = new BlockPool("BulletPool", SPARE_CHUNKS);
    return *pool;
}

void* AlignedHook(size_t size, int alignment) { return BulletPool::Allocate(size, alignment); }
void FreeHook(void* block) { BulletPool::Free(block); }
// Bullet's plain hooks serve only its own default aligned allocator, which the aligned hooks
// replace; they are set too so that nothing of Bullet's reaches the C allocator another way.
void* PlainHook(size_t size) { return BulletPool::Allocate(size, 16); }

// process-wide: Bullet's allocator hooks are installed once for the process
bool g_installed = false;

// At the program's start, before main() and so before any Bullet object.
const bool g_installedAtStart = (BulletPool::Install(), true);

} // namespace

void BulletPool::Install() {
    // process-wide: Bullet's allocator hooks are installed once for the process
    static std::once_flag once;
    std::call_once(once, [] {
        btAlignedAllocSetCustomAligned(&AlignedHook, &FreeHook);
        btAlignedAllocSetCustom(&PlainHook, &FreeHook);
        g_installed = true;
    });
}

bool BulletPool::Installed() { return g_installed && g_installedAtStart; }

BulletPool::Stats BulletPool::Read() { return ThePool().Read(); }

BlockPool& BulletPool::Blocks() { return ThePool(); }

void* BulletPool::Allocate(size_t size, int alignment) {
    return ThePool().Allocate(size, alignment > 0 ? static_cast<size_t>(alignment) : 0);
}

void BulletPool::Free(void* block) { ThePool().Free(block); }

} // namespace engine
