#pragma once
// Runs sequences and delayed calls. Once a frame, after the updates: timed sequences whose wait
// has ended, then async sequences, then delayed calls, each in the order they were started.
// A wait registered in a frame is first checked on the next frame.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/time/Sequence.h"

namespace engine {

class Component;
class Clock;
class Time;

enum class SequenceKind { Timed, Async };

struct SequenceRoot {
    Sequence::HandleType handle;  // the outermost coroutine; destroying it ends the whole chain
    std::coroutine_handle<> resumeAt;
    class Scheduler* scheduler = nullptr;
    std::shared_ptr<LifeToken> ownerLife;
    Component* owner = nullptr;
    SequenceKind kind = SequenceKind::Timed;
    WaitKind wait = WaitKind::None;
    double deadline = 0.0;
    uint64_t registeredFrame = 0;  // a wait is first checked on a later frame
    bool running = false;
    bool cancelled = false;
    bool done = false;
};

class Scheduler {
public:
    Scheduler(const Time& time, const Clock& clock) : _time(time), _clock(clock) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs the sequence synchronously up to its first wait.
    void Start(Component& owner, SequenceKind kind, Sequence sequence);
    void StopTimed(Component& owner);
    void CancelOwner(Component& owner);  // the owner is being destroyed
    void InvokeLater(Component& owner, const std::string& operation, float seconds);
    void CancelInvokes(Component& owner);

    // Step 5 of the frame.
    void RunDue();

    size_t RunningCount() const { return _roots.size(); }
    size_t PendingInvokes() const { return _invokes.size(); }

    // Called by awaiters.
    void Register(SequenceRoot& root, std::coroutine_handle<> at, WaitKind kind, double amount);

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
    std::vector<std::shared_ptr<SequenceRoot>> _roots;
    std::vector<Invocation> _invokes;
};

} // namespace engine
