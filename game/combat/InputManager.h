#pragma once
// Turns taps into throws: while a level is being played, every new press of the primary pointer
// raises the shoot channel with its screen position (pixels from the bottom-left, z = 0).
//
// Authored fields:
//   _gameStateEvent  the game-state channel it listens to
//   _shootEvent      the shoot channel it raises
#include "engine/core/Component.h"
#include "game/foundation/channels/GameStateEventSO.h"
#include "game/foundation/channels/Vector3EventSO.h"

namespace hoophop {

class InputManager : public engine::Component {
    HH_COMPONENT(InputManager)
public:
    void OnStateGame(GameState state);
    bool Interactable() const { return _interactable; }
    void VisitFields(engine::FieldVisitor& v) override;

protected:
    // The registration is never removed: the channel skips it once this component is gone.
    void OnCreate() override { _gameStateEvent->AddListener({this, &InputManager::OnStateGame}); }
    void OnUpdate() override;

private:
    engine::Handle<GameStateEventSO> _gameStateEvent;
    engine::Handle<Vector3EventSO> _shootEvent;
    bool _interactable = false;
};

} // namespace hoophop
