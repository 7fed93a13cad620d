#pragma once
// The victory screen: "+20", a claim that sends 20 coins flying into the counter, and a
// decline that returns to the menu.
//
// Authored fields:
//   coinWidget          the coin display; its local position is where paid coins start
//   coinLabel           the payout label
//   _loadMainMenuEvent  the load-menu channel
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"
#include "game/foundation/base/SceneInstance.h"
#include "game/foundation/channels/VoidEventSO.h"
#include "game/ui/UiWindow.h"

namespace engine {
class SceneObject;
} // namespace engine

namespace hoophop {

class VictoryScreen : public UiWindow {
    HH_COMPONENT(VictoryScreen)
public:
    static constexpr int VICTORY_COINS = 20;
    static constexpr SceneInstance<VictoryScreen> instance{};
    engine::Handle<engine::SceneObject> coinWidget;
    engine::Handle<engine::Text> coinLabel;

    void Show() override;
    void EarnCoinsFromVictory(int value);
    void TryGet80Coins() {}
    void NoThanks() { _loadMainMenuEvent->Invoke(); }

    void VisitFields(engine::FieldVisitor& v) override;
    void DescribeOperations(engine::OperationTable& t) override;

protected:
    void OnCreate() override { instance.Set(this); }

private:
    engine::Handle<VoidEventSO> _loadMainMenuEvent;
};

} // namespace hoophop
