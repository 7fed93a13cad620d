/*
 * Suspends a waiting coroutine into its root's scheduler, and on completion resumes the awaiting
 * parent or marks the whole sequence done.
 */
#include "engine/core/Sequence.h"

#include "engine/core/Errors.h"
#include "engine/core/SequenceRunner.h"

namespace engine {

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
