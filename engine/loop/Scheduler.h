#pragma once
// Runs sequences and delayed calls. Once a frame, after the updates: timed sequences whose wait
// has ended, then async sequences, then delayed calls, each in the order they were started.
// A wait registered in a frame is first checked on the next frame.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Sequence.h"
#include "engine/core/SequenceRunner.h"

namespace engine {

class Component;
class Clock;
class Time;

class Scheduler final : public SequenceRunner {
public:
    Scheduler(const Time& time, const Clock& clock);
    ~Scheduler() override;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs the sequence synchronously up to its first wait.
    void Start(Component& owner, SequenceKind kind, Sequence sequence) override;
    void StopTimed(Component& owner) override;
    void CancelOwner(Component& owner) override; // the owner is being destroyed
    void InvokeLater(Component& owner, const std::string& operation, float seconds) override;
    void CancelInvokes(Component& owner) override;

    // Step 5 of the frame.
    void RunDue();

    size_t RunningCount() const { return _roots.size(); }
    size_t PendingInvokes() const { return _invokes.size(); }

    // Called by awaiters.
    void Register(SequenceRoot& root, std::coroutine_handle<> at, WaitKind kind, double amount) override;

private:
    struct Invocation {
        Handle<Component> owner;
        std::string operation;
        double deadline;
        uint64_t registeredFrame;
    };
    void Resume(const std::shared_ptr<SequenceRoot>& root, std::coroutine_handle<> at);
    void Finish(const std::shared_ptr<SequenceRoot>& root);
    void Cancel(const std::shared_ptr<SequenceRoot>& root);
    bool Due(const SequenceRoot& root) const;
    void RunKind(SequenceKind kind);

    const Time& _time;
    const Clock& _clock;
    using Roots = std::vector<std::shared_ptr<SequenceRoot>>;
    // The roots as they were when a walk began: sequences start and end while it resumes them.
    // One buffer per nesting level (a resumed sequence may deactivate an object, which stops
    // sequences), kept from frame to frame so that a walk allocates nothing.
    class Snapshot {
    public:
        explicit Snapshot(Scheduler& s);
        ~Snapshot();
        Snapshot(const Snapshot&) = delete;
        Snapshot& operator=(const Snapshot&) = delete;
        const Roots& roots() const { return _roots; }

    private:
        Scheduler& _scheduler;
        Roots& _roots;
    };

    // Room kept from the start: sequences running at once (a coin's flight is one, and a claim
    // sends a pool of them), and walks inside walks; more only grow it.
    static constexpr size_t SEQUENCE_ROOM = 256;
    static constexpr size_t SNAPSHOT_DEPTH = 4;
    static constexpr size_t INVOKE_ROOM = 32;

    Roots _roots;
    std::deque<Roots> _snapshots; // a deque: a deeper level never moves the buffers above it
    size_t _snapshotDepth = 0;
    std::vector<Invocation> _invokes;
    // RunDue's working lists and the label of the call it makes, kept for their storage.
    std::vector<Invocation> _invokesRunning, _invokesKept;
    std::string _invokeLabel;
};

} // namespace engine
