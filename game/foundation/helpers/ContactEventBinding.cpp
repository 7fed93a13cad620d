/*
 * Turns a trigger contact into a single raise of a channel. Creation subscribes to the relay and,
 * if set, the game-state channel; destruction undoes both. A contact must pass the armed, tag and
 * state tests in turn.
 */
#include "game/foundation/helpers/ContactEventBinding.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

namespace hoophop {

void ContactEventBinding::OnCreate() {
    _colliderActions->TriggerEnter.Subscribe({this, &ContactEventBinding::OnTriggerEnterCallback});
    if (_gameStateEvent) _gameStateEvent->AddListener({this, &ContactEventBinding::OnStateGame});
}

void ContactEventBinding::OnDestroy() {
    // Removal works by equality: this newly built callback must name the same object and method as
    // the one subscribed.
    _colliderActions->TriggerEnter.Unsubscribe({this, &ContactEventBinding::OnTriggerEnterCallback});
    if (_gameStateEvent) _gameStateEvent->RemoveListener({this, &ContactEventBinding::OnStateGame});
}

void ContactEventBinding::OnTriggerEnterCallback(engine::SceneObject*, engine::Collider& other) {
    if (!_armed || !other.Object().CompareTag(_tag)) return;
    // _playing starts false, so with a state channel set, contacts are ignored until INGAME is
    // heard.
    if (_gameStateEvent && !_playing) return;
    // Disarmed before the raise, so a second contact during it is ignored and a listener that
    // calls Arm() is not overruled.
    _armed = false;
    ++_raised;
    _event->Invoke();
}

void ContactEventBinding::VisitFields(engine::FieldVisitor& v) {
    v("_colliderActions", _colliderActions);
    v("_tag", _tag);
    v("_event", _event);
    v("_gameStateEvent", _gameStateEvent);
    v("_armed", _armed);
}

void ContactEventBinding::DescribeOperations(engine::OperationTable& t) {
    t.Add("Arm", [this] { Arm(); });
    t.Add("Disarm", [this] { Disarm(); });
}

} // namespace hoophop
