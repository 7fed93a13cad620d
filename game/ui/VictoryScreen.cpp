#include "game/ui/VictoryScreen.h"

#include "engine/core/Fields.h"
#include "game/feedback/CoinFeedback.h"
#include "game/feedback/CoinManager.h"

namespace hoophop {

void VictoryScreen::Show() {
    UiWindow::Show();
    coinLabel->text = "+" + std::to_string(VICTORY_COINS);
}

void VictoryScreen::EarnCoinsFromVictory(int) {
    // The payout is always 20, whatever the binding passes; the coins start from the coin
    // display's own local position (the fly-in works in the same canvas frame).
    CoinManager::Instance().EarnCoinFromPosition(VICTORY_COINS, CoinFeedback::LocalPosition(*coinWidget), false);
}

void VictoryScreen::VisitFields(engine::FieldVisitor& v) {
    UiWindow::VisitFields(v);
    v("coinWidget", coinWidget);
    v("coinLabel", coinLabel);
    v("_loadMainMenuEvent", _loadMainMenuEvent);
}

void VictoryScreen::DescribeOperations(engine::OperationTable& t) {
    UiWindow::DescribeOperations(t);
    t.AddInt("EarnCoinsFromVictory", [this](int v) { EarnCoinsFromVictory(v); });
    t.Add("TryGet80Coins", [this] { TryGet80Coins(); });
    t.Add("NoThanks", [this] { NoThanks(); });
}

} // namespace hoophop
