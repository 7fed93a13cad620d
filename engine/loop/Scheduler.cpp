/*
 * Drives coroutines and named delayed calls from the frame loop. Start runs a sequence at once;
 * when it waits, Register stores the handle to resume, the deadline and the frame number, and
 * RunDue later picks it up through Due and Resume. Finish destroys the coroutine frame and drops
 * the root from the running list, whether the sequence completed or was cancelled. Walks go over a
 * Snapshot because resumed code can start or stop sequences, so a root's state is checked again
 * when its turn comes.
 */
#include "engine/loop/Scheduler.h"

#include <algorithm>

#include "engine/core/BlockPool.h"
#include "engine/core/Component.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

namespace engine {

// Tolerance for comparing deadlines: far below a frame, far above accumulated rounding.
static constexpr double DEADLINE_EPSILON = 1e-6;

Scheduler::Scheduler(const Time& time, const Clock& clock) : _time(time), _clock(clock) {
    _roots.reserve(SEQUENCE_ROOM);
    for (size_t i = 0; i < SNAPSHOT_DEPTH; ++i) _snapshots.emplace_back().reserve(SEQUENCE_ROOM);
    for (auto* list : {&_invokes, &_invokesRunning, &_invokesKept}) list->reserve(INVOKE_ROOM);
    _invokeLabel.reserve(64);
}

Scheduler::~Scheduler() {
    // Emptying the member list first means that destructors of coroutine locals which call back
    // into the scheduler find no roots to cancel.
    auto roots = std::move(_roots);
    for (auto& r : roots)
        if (r->handle) r->handle.destroy();
}

void Scheduler::Start(Component& owner, SequenceKind kind, Sequence sequence) {
    auto root = std::allocate_shared<SequenceRoot>(BlockPool::Allocator<SequenceRoot>(Sequence::Frames()));
    root->handle = sequence.Release();
    if (!root->handle) return;
    root->scheduler = this;
    root->ownerLife = owner.Life();
    root->owner = &owner;
    root->kind = kind;
    root->handle.promise().root = root.get();
    // Listed before the first resume, because a sequence that ends without waiting is erased from
    // the list by Finish before Start returns.
    _roots.push_back(root);
    Resume(root, root->handle);
}

// A negative amount counts as zero, yet still waits for a later frame. At scaled time 2.0, waiting
// 0.5 gives deadline 2.5; real seconds use the clock instead.
void Scheduler::Register(SequenceRoot& root, std::coroutine_handle<> at, WaitKind kind, double amount) {
    root.resumeAt = at;
    root.wait = kind;
    root.registeredFrame = _time.frameCount();
    switch (kind) {
    case WaitKind::ScaledSeconds: root.deadline = _time.time() + std::max(0.0, amount); break;
    case WaitKind::RealSeconds: root.deadline = _clock.Now() + std::max(0.0, amount); break;
    default: root.deadline = 0.0; break;
    }
}

void Scheduler::Resume(const std::shared_ptr<SequenceRoot>& root, std::coroutine_handle<> at) {
    // Cleared first so that a stale wait cannot make Due accept the root again; only a new
    // Register call makes it resumable.
    root->wait = WaitKind::None;
    root->running = true;
    at.resume();
    root->running = false;
    if (root->done || root->cancelled) Finish(root);
}

void Scheduler::Finish(const std::shared_ptr<SequenceRoot>& root) {
    // The failure lives in the coroutine's promise, so it must be read before destroy. A cancelled
    // sequence drops its failure unlogged.
    if (root->done && !root->cancelled && root->handle.promise().failure) {
        std::string what = "unknown error";
        try {
            std::rethrow_exception(root->handle.promise().failure);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {}
        // The owner is a raw pointer, followed only while its life record says alive.
        std::string who = root->ownerLife->alive ? DescribeCall(*root->owner, "sequence") : "sequence";
        Log::Error(who + " failed: " + what);
    }
    if (root->handle) root->handle.destroy();
    root->handle = {};
    std::erase(_roots, root);
}

void Scheduler::Cancel(const std::shared_ptr<SequenceRoot>& root) {
    // A sequence that stops itself is ended once it gives control back.
    if (root->running) {
        // Destroying a coroutine that is still executing is undefined behaviour, so Resume calls
        // Finish after it suspends.
        root->cancelled = true;
        return;
    }
    root->cancelled = true;
    Finish(root);
}

// The depth picks the buffer: the outermost walk takes 0, a walk inside it takes 1. Copying the
// shared pointers keeps finished roots valid until the walk ends.
Scheduler::Snapshot::Snapshot(Scheduler& s)
    : _scheduler(s),
      _roots(s._snapshotDepth < s._snapshots.size() ? s._snapshots[s._snapshotDepth] : s._snapshots.emplace_back()) {
    ++_scheduler._snapshotDepth;
    _roots.assign(s._roots.begin(), s._roots.end());
}

Scheduler::Snapshot::~Snapshot() {
    _roots.clear(); // lets finished roots go now
    --_scheduler._snapshotDepth;
}

void Scheduler::StopTimed(Component& owner) {
    Snapshot snapshot(*this);
    for (auto& r : snapshot.roots())
        if (r->owner == &owner && r->ownerLife == owner.Life() && r->kind == SequenceKind::Timed && !r->cancelled)
            Cancel(r);
}

void Scheduler::CancelOwner(Component& owner) {
    Snapshot snapshot(*this);
    for (auto& r : snapshot.roots())
        if (r->ownerLife == owner.Life() && !r->cancelled) Cancel(r);
    CancelInvokes(owner);
}

void Scheduler::InvokeLater(Component& owner, const std::string& operation, float seconds) {
    _invokes.push_back(
        {Handle<Component>(&owner), operation, _time.time() + std::max(0.0f, seconds), _time.frameCount()});
}

void Scheduler::CancelInvokes(Component& owner) {
    std::erase_if(_invokes, [&](const Invocation& i) { return i.owner.Get() == &owner || i.owner == nullptr; });
}

bool Scheduler::Due(const SequenceRoot& r) const {
    // A wait registered in frame 10 is refused until frame 11, even with its deadline already
    // past.
    if (r.cancelled || r.done || r.running || r.registeredFrame >= _time.frameCount()) return false;
    switch (r.wait) {
    case WaitKind::NextFrame: return true;
    case WaitKind::ScaledSeconds: return _time.time() + DEADLINE_EPSILON >= r.deadline;
    case WaitKind::RealSeconds: return _clock.Now() + DEADLINE_EPSILON >= r.deadline;
    default: return false;
    }
}

void Scheduler::RunKind(SequenceKind kind) {
    Snapshot snapshot(*this);
    for (auto& r : snapshot.roots()) {
        if (r->kind != kind || !Due(*r)) continue;
        // A dead owner's sequence is ended here without being resumed, once its wait is due.
        if (!r->ownerLife->alive) {
            Cancel(r);
            continue;
        }
        Resume(r, r->resumeAt);
    }
}

void Scheduler::RunDue() {
    RunKind(SequenceKind::Timed);
    RunKind(SequenceKind::Async);
    if (_invokes.empty()) return;
    // The calls waiting now are walked from a list of their own (an invoked operation may ask
    // for more, which go to the emptied _invokes); the lists swap their kept room.
    _invokesRunning.swap(_invokes);
    _invokes.clear();
    _invokesKept.clear();
    for (auto& i : _invokesRunning) {
        if (i.owner == nullptr) continue;
        // A call requested with zero seconds in this frame is also kept, and runs next frame at
        // the earliest.
        if (i.registeredFrame >= _time.frameCount() || _time.time() + DEADLINE_EPSILON < i.deadline) {
            _invokesKept.push_back(std::move(i));
            continue;
        }
        Component* c = i.owner.Get();
        _invokeLabel.assign("Invoke(").append(i.operation).append(")");
        Guard(c, _invokeLabel.c_str(), [&] { c->CallOperation(i.operation); });
    }
    _invokesRunning.clear();
    // Calls made by the invoked operations were appended to _invokes meanwhile.
    for (auto& i : _invokes) _invokesKept.push_back(std::move(i));
    _invokes.clear();
    // Kept calls precede those added during the run, so request order survives into the next
    // frame.
    _invokes.swap(_invokesKept);
}

} // namespace engine
