#pragma once
// What a live scene offers its components for sequences and delayed calls. The scene holds one
// (the frame loop's scheduler); a scene without one, such as a template scene, runs none.
#include <cstdint>
#include <memory>
#include <string>
#include "engine/core/CoroutineSupport.h"

#include "engine/core/Handle.h"
#include "engine/core/Sequence.h"

namespace engine {

class Component;
class SequenceRunner;

enum class SequenceKind { Timed, Async };

struct SequenceRoot {
    Sequence::HandleType handle; // the outermost coroutine; destroying it ends the whole chain
    std::coroutine_handle<> resumeAt;
    SequenceRunner* scheduler = nullptr;
    std::shared_ptr<LifeToken> ownerLife;
    Component* owner = nullptr;
    SequenceKind kind = SequenceKind::Timed;
    WaitKind wait = WaitKind::None;
    double deadline = 0.0;
    uint64_t registeredFrame = 0; // a wait is first checked on a later frame
    bool running = false;
    bool cancelled = false;
    bool done = false;
};

class SequenceRunner {
public:
    virtual ~SequenceRunner() = default;

    // Runs the sequence synchronously up to its first wait.
    virtual void Start(Component& owner, SequenceKind kind, Sequence sequence) = 0;
    virtual void StopTimed(Component& owner) = 0;
    virtual void CancelOwner(Component& owner) = 0; // the owner is being destroyed
    virtual void InvokeLater(Component& owner, const std::string& operation, float seconds) = 0;
    virtual void CancelInvokes(Component& owner) = 0;

    // Called by awaiters.
    virtual void Register(SequenceRoot& root, std::coroutine_handle<> at, WaitKind kind, double amount) = 0;
};

} // namespace engine
