#pragma once
// The game-state channel: remembers the state raised last and announces every new one.
#include <memory>

#include "engine/core/Asset.h"
#include "engine/core/EventList.h"
#include "game/foundation/GameState.h"

namespace hoophop {

class GameStateEventSO : public engine::Asset {
    HH_ASSET(GameStateEventSO)
public:
    using Call = engine::Callback<hoophop::GameState>;
    GameStateEventSO() : _event(std::make_unique<engine::EventList<hoophop::GameState>>()) {}

    hoophop::GameState GameState() const { return _gameState; }
    void AddListener(Call call);
    void RemoveListener(const Call& call);
    // Stores the state first, even when the channel has no list.
    void Invoke(hoophop::GameState state);

    void VisitFields(engine::FieldVisitor& v) override;
    void DropEventList() { _event.reset(); }

private:
    std::unique_ptr<engine::EventList<hoophop::GameState>> _event;
    hoophop::GameState _gameState = hoophop::GameState::MENU;
};

} // namespace hoophop
