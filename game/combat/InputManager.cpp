/*
 * Game-state changes open or close a flag, and the per-frame update forwards pointer presses only
 * while it is open.
 */
#include "game/combat/InputManager.h"

#include "engine/core/Fields.h"
#include "engine/input/Input.h"

namespace hoophop {

void InputManager::VisitFields(engine::FieldVisitor& v) {
    v("_gameStateEvent", _gameStateEvent);
    v("_shootEvent", _shootEvent);
}

void InputManager::OnStateGame(GameState state) {
    switch (state) {
    case GameState::INGAME: _interactable = true; break;
    case GameState::MENU:
    case GameState::FAILED:
    case GameState::VICTORY: _interactable = false; break;
    }
}

void InputManager::OnUpdate() {
    // True only on the frame of the press, so holding the pointer down raises the channel once.
    if (_interactable && engine::Input::GetMouseButtonDown(0)) {
        glm::vec2 p = engine::Input::MousePosition();
        _shootEvent->Event().Invoke(glm::vec3(p, 0.0f));
    }
}

} // namespace hoophop
