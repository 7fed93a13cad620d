#include "engine/core/Sequence.h"

#include <new>

#include "engine/core/BlockPool.h"
#include "engine/core/Errors.h"
#include "engine/core/SequenceRunner.h"

namespace engine {

BlockPool& Sequence::Frames() {
    // Never destroyed: a sequence still held by a static object may end after the pool would.
    // process-wide: memory kept for reuse, as the C allocator keeps it; no game's state is left in a freed block
    static BlockPool* pool = new BlockPool("sequence frames", 2);
    return *pool;
}

void* Sequence::promise_type::operator new(std::size_t size) {
    void* frame = Frames().Allocate(size);
    if (!frame) throw std::bad_alloc();
    return frame;
}

void Sequence::promise_type::operator delete(void* frame) noexcept { Frames().Free(frame); }

void Sequence::WaitAwaiter::await_suspend(HandleType h) {
    SequenceRoot* root = h.promise().root;
    if (!root || !root->scheduler) throw Failure("a sequence can only wait when started by a component");
    root->scheduler->Register(*root, h, kind, amount);
}

std::coroutine_handle<> Sequence::promise_type::FinalAwaiter::await_suspend(HandleType h) noexcept {
    auto& p = h.promise();
    // A nested sequence leaves here, so done is set only by the outermost one.
    if (p.continuation) return p.continuation;
    if (p.root) p.root->done = true;
    return std::noop_coroutine();
}

} // namespace engine
