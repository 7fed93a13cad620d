/*
 * Remembers the last raised state and passes it on to the listeners. Adding or removing a listener
 * needs the event list and throws without it, while raising does not.
 */
#include "game/foundation/channels/GameStateEventSO.h"

#include "engine/core/Errors.h"
#include "engine/core/Fields.h"

namespace hoophop {

void GameStateEventSO::VisitFields(engine::FieldVisitor& v) { v("_gameState", _gameState); }

void GameStateEventSO::AddListener(Call call) {
    if (!_event) throw engine::MissingReference("channel '" + Path() + "' has no event list");
    _event->AddListener(std::move(call));
}
void GameStateEventSO::RemoveListener(const Call& call) {
    if (!_event) throw engine::MissingReference("channel '" + Path() + "' has no event list");
    _event->RemoveListener(call);
}
void GameStateEventSO::Invoke(hoophop::GameState state) {
    // Stored before the listeners run, so one that reads GameState() during the raise sees the new
    // state.
    _gameState = state;
    if (!_event) return;
    _event->Invoke(state);
}

} // namespace hoophop
