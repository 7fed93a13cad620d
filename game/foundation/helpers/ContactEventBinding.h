#pragma once
// Binds a contact to a channel in content: when a collider whose object carries the tag enters
// the trigger of the relay, the channel is raised, once; then the binding rests until it is armed
// again. A chasing enemy that reaches the player ends the level this way: its reach trigger is
// bound to the fail channel, and its ragdoll's death binding disarms it.
//
// Authored fields:
//   _colliderActions  the contact relay whose TriggerEnter is watched
//   _tag              the tag the entering collider's object must carry ("Player")
//   _event            the channel raised
//   _gameStateEvent   optional: when set, contacts count only while the game state heard last
//                     is INGAME (a level being played), never behind the menu or after its end
//   _armed            whether it starts armed
//
// Operations for bindings: "Arm", "Disarm".
#include <string>

#include "engine/core/Component.h"
#include "game/foundation/GameState.h"
#include "game/foundation/channels/GameStateEventSO.h"
#include "game/foundation/channels/VoidEventSO.h"
#include "game/foundation/helpers/TriggerColliderActions.h"

namespace hoophop {

class ContactEventBinding : public engine::Component {
    HH_COMPONENT(ContactEventBinding)
public:
    void OnTriggerEnterCallback(engine::SceneObject* sender, engine::Collider& other);
    void OnStateGame(GameState state) { _playing = state == GameState::INGAME; }
    void Arm() { _armed = true; }
    void Disarm() { _armed = false; }
    bool Armed() const { return _armed; }
    int Raised() const { return _raised; }

    void VisitFields(engine::FieldVisitor& v) override;
    void DescribeOperations(engine::OperationTable& t) override;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::Handle<TriggerColliderActions> _colliderActions;
    std::string _tag;
    engine::Handle<VoidEventSO> _event;
    engine::Handle<GameStateEventSO> _gameStateEvent;
    bool _armed = true;
    bool _playing = false;
    int _raised = 0;
};

} // namespace hoophop
