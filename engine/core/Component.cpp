/*
 * Connects a component to its object, its scene and the scene's scheduler. Name, transform and
 * scene are all reached through the owning object, so most calls need the component to be attached
 * first. Changing the enabled flag passes through the scene, which runs the lifecycle steps, and
 * sequences and delayed calls are handed to the scheduler.
 */
#include "engine/core/Component.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"
#include "engine/core/SequenceRunner.h"

namespace engine {

// Only the enabled flag is taken over; the copy starts unattached, not created and without an
// operation table.
Component::Component(const Component& other) : EngineObject(other), _enabled(other._enabled) {}

Component::~Component() { MarkDead(); }

SceneObject& Component::Object() const {
    if (!_object) throw MissingReference("component is not attached to a scene object");
    return *_object;
}
Transform& Component::GetTransform() const { return Object().GetTransform(); }

const std::string& Component::Name() const {
    // Static, so the returned reference stays valid after the call.
    static const std::string none;
    return _object ? _object->Name() : none;
}
void Component::SetName(std::string name) { Object().SetName(std::move(name)); }

bool Component::IsActiveAndEnabled() const { return _enabled && _object && _object->ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    // Stored before the scene is told, so code run by the enabling or disabling below already sees
    // the new value.
    _enabled = enabled;
    if (!_object) return;
    Scene& scene = _object->GetScene();
    scene.Changed();
    // Before creation or in a scene that is not live, only the flag is recorded and no lifecycle
    // step runs from here.
    if (!scene.IsLive() || !_created) return;
    if (enabled && _object->ActiveInHierarchy()) {
        scene.EnableComponent(*this);
        // Queued after enabling, and only until the component has started, so switching it off and
        // on later does not start it again.
        if (!_started) scene.QueueStart(*this);
    } else if (!enabled) {
        scene.DisableComponent(*this);
    }
}

const OperationTable& Component::Operations() {
    if (!_operations) {
        auto table = std::make_unique<OperationTable>();
        DescribeOperations(*table);
        // Kept only once fully described: if DescribeOperations throws, the next use tries again.
        _operations = std::move(table);
    }
    return *_operations;
}

void Component::CallOperation(const std::string& name, const OperationArg& arg) {
    const auto* entry = Operations().Find(name);
    if (!entry) throw Failure(std::string(TypeName()) + " has no operation '" + name + "'");
    entry->call(arg);
}

static SequenceRunner& SchedulerOf(const Component& c) {
    SequenceRunner* s = c.Object().GetScene().GetScheduler();
    if (!s) throw Failure("sequences need a running scene");
    return *s;
}

void Component::StartRoutine(Sequence sequence) {
    if (!_object || !_object->ActiveInHierarchy())
        throw Failure("a routine cannot start on '" + Name() + "': the object is inactive");
    SchedulerOf(*this).Start(*this, SequenceKind::Timed, std::move(sequence));
}

void Component::StopAllRoutines() {
    // Stopping without an object or a scheduler does nothing, whereas starting a routine then
    // fails.
    if (_object && _object->GetScene().GetScheduler()) _object->GetScene().GetScheduler()->StopTimed(*this);
}

void Component::RunAsync(Sequence sequence) {
    // Unlike StartRoutine, this does not ask for an active object, only for an attached component
    // and a scheduler.
    SchedulerOf(*this).Start(*this, SequenceKind::Async, std::move(sequence));
}

void Component::Invoke(const std::string& operation, float seconds) {
    SchedulerOf(*this).InvokeLater(*this, operation, seconds);
}

void Component::CancelInvoke() {
    if (_object && _object->GetScene().GetScheduler()) _object->GetScene().GetScheduler()->CancelInvokes(*this);
}

} // namespace engine
