#pragma once
// Where every Bullet allocation in the process goes (Bullet's aligned allocator hooks): a
// BlockPool of its own, so blocks of up to 16 KiB come from free lists by size class and a freed
// block goes back on its list instead of to the C allocator. Bullet frees and makes tree
// nodes, pair entries and array buffers as bodies move through the broadphase every step; with
// the pool those steps reuse the same blocks, so steady play allocates nothing from the system.
// Only blocks over 16 KiB (large arrays, which grow to their working size once) and new chunks
// go to the C allocator. The pool keeps what it has carved for the rest of the run.
//
// The hooks are set while the program starts, before any Bullet object can exist, so no block
// made by Bullet's default allocator ever reaches the pool's free.
#include <cstddef>
#include <cstdint>

#include "engine/core/BlockPool.h"

namespace engine {

class BulletPool {
public:
    using Stats = BlockPool::Stats;

    // Sets Bullet's allocation hooks to the pool (once; later calls do nothing). The program's
    // start does it already wherever the physics module is linked; the physics world calls it
    // too, so the module is never linked without it.
    static void Install();
    // True when Bullet's hooks lead here.
    static bool Installed();
    static Stats Read();
    // The pool itself, for the physics module's own objects made in play (bodies, joints, the
    // world's tables of them), so that a body made or joined in play reaches no C allocator.
    static BlockPool& Blocks();

    // Bullet's hooks, public for the tests: a block of size bytes at alignment (a power of two).
    static void* Allocate(size_t size, int alignment);
    static void Free(void* block);
};

} // namespace engine
