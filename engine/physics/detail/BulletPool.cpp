#include "engine/physics/detail/BulletPool.h"

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace engine {

namespace {

// Each block starts 16 bytes after its header, so blocks keep the 16-byte alignment Bullet asks
// of every one of its objects.
constexpr size_t HEADER = 16;
constexpr size_t CHUNK = 64 * 1024;
constexpr uint32_t MAGIC = 0x62756c6cu;
// Classes: 16 to 256 bytes in steps of 16, then 512, 1 KiB ... 16 KiB.
constexpr size_t SMALL_STEP = 16, SMALL_MAX = 256, LARGEST = 16 * 1024;
constexpr int SMALL_CLASSES = static_cast<int>(SMALL_MAX / SMALL_STEP);
constexpr int CLASSES = SMALL_CLASSES + 6; // 512, 1K, 2K, 4K, 8K, 16K
constexpr uint32_t LARGE_CLASS = 0xffffffffu;

struct Header {
    uint32_t magic;
    uint32_t sizeClass; // LARGE_CLASS: from the C allocator, `raw` is what to free
    void* raw;
};
static_assert(sizeof(Header) <= HEADER);

struct FreeBlock {
    FreeBlock* next;
};

int ClassOf(size_t size) {
    if (size <= SMALL_MAX) return size == 0 ? 0 : static_cast<int>((size - 1) / SMALL_STEP);
    int c = SMALL_CLASSES;
    for (size_t cap = 512; cap < size; cap *= 2) ++c;
    return c;
}

size_t ClassSize(int c) {
    return c < SMALL_CLASSES ? (static_cast<size_t>(c) + 1) * SMALL_STEP : size_t(512) << (c - SMALL_CLASSES);
}

struct Pool {
    std::mutex lock;
    std::array<FreeBlock*, CLASSES> free{};
    char* bump = nullptr; // the rest of the newest chunk
    size_t left = 0;
    BulletPool::Stats stats;

    // A fresh block of class c (its header's place first), from the newest chunk or a new one.
    char* Carve(int c) {
        const size_t need = HEADER + ClassSize(c);
        if (left < need) {
            // What is left of the old chunk is too small for this class; it stays unused.
            bump = static_cast<char*>(std::aligned_alloc(HEADER, CHUNK));
            if (!bump) return nullptr;
            left = CHUNK;
            ++stats.chunks;
        }
        char* at = bump;
        bump += need;
        left -= need;
        return at;
    }
};

// Made on first use and never destroyed: Bullet objects with static lifetime may free blocks
// after every other static object of ours is gone.
Pool& ThePool() {
    static Pool* pool = new Pool();
    return *pool;
}

void* AlignedHook(size_t size, int alignment) { return BulletPool::Allocate(size, alignment); }
void FreeHook(void* block) { BulletPool::Free(block); }
// Bullet's plain hooks serve only its own default aligned allocator, which the aligned hooks
// replace; they are set too so that nothing of Bullet's reaches the C allocator another way.
void* PlainHook(size_t size) { return BulletPool::Allocate(size, 16); }

bool g_installed = false;

// At the program's start, before main() and so before any Bullet object.
const bool g_installedAtStart = (BulletPool::Install(), true);

} // namespace

void BulletPool::Install() {
    static std::once_flag once;
    std::call_once(once, [] {
        btAlignedAllocSetCustomAligned(&AlignedHook, &FreeHook);
        btAlignedAllocSetCustom(&PlainHook, &FreeHook);
        g_installed = true;
    });
}

bool BulletPool::Installed() { return g_installed && g_installedAtStart; }

BulletPool::Stats BulletPool::Read() {
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> hold(pool.lock);
    return pool.stats;
}

void* BulletPool::Allocate(size_t size, int alignment) {
    const size_t align = alignment > 0 ? static_cast<size_t>(alignment) : 16;
    Pool& pool = ThePool();
    if (size <= LARGEST && align <= HEADER) {
        const int c = ClassOf(size);
        std::lock_guard<std::mutex> hold(pool.lock);
        char* at;
        if (FreeBlock* block = pool.free[c]) {
            pool.free[c] = block->next;
            at = reinterpret_cast<char*>(block) - HEADER;
        } else if (!(at = pool.Carve(c))) {
            return nullptr;
        }
        *reinterpret_cast<Header*>(at) = Header{MAGIC, static_cast<uint32_t>(c), nullptr};
        ++pool.stats.blocksInUse;
        ++pool.stats.allocations;
        return at + HEADER;
    }
    // A large block, or an alignment over 16: header and block inside one allocation of the C
    // allocator, the block at the alignment asked.
    const size_t blockAlign = align < HEADER ? HEADER : align;
    char* raw = static_cast<char*>(std::malloc(size + HEADER + blockAlign));
    if (!raw) return nullptr;
    auto start = reinterpret_cast<uintptr_t>(raw) + HEADER;
    char* block = reinterpret_cast<char*>((start + blockAlign - 1) & ~(uintptr_t(blockAlign) - 1));
    *reinterpret_cast<Header*>(block - HEADER) = Header{MAGIC, LARGE_CLASS, raw};
    std::lock_guard<std::mutex> hold(pool.lock);
    ++pool.stats.large;
    ++pool.stats.allocations;
    return block;
}

void BulletPool::Free(void* block) {
    if (!block) return;
    char* at = static_cast<char*>(block) - HEADER;
    const Header header = *reinterpret_cast<Header*>(at);
    if (header.magic != MAGIC || (header.sizeClass >= CLASSES && header.sizeClass != LARGE_CLASS)) {
        // Not a block of ours: freeing it anywhere would corrupt the heap.
        std::fputs("BulletPool: a block the pool never made was freed\n", stderr);
        std::abort();
    }
    Pool& pool = ThePool();
    if (header.sizeClass == LARGE_CLASS) {
        std::free(header.raw);
        return;
    }
    reinterpret_cast<Header*>(at)->magic = 0; // a second free of the block is caught
    std::lock_guard<std::mutex> hold(pool.lock);
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = pool.free[header.sizeClass];
    pool.free[header.sizeClass] = freed;
    --pool.stats.blocksInUse;
}

} // namespace engine
