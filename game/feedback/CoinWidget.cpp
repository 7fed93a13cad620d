/*
 * Shows the balance once at start, then again on every wallet change; each refresh rewinds the
 * pop, so one still playing starts over.
 */
#include "game/feedback/CoinWidget.h"

#include "game/feedback/CoinManager.h"

namespace hoophop {

void CoinWidget::UpdateWidget() {
    scaleAnimation->SetTime(0.0f);
    scaleAnimation->Play();
    coinText->text = std::to_string(CoinManager::Instance().Coins());
}

void CoinWidget::OnStart() {
    UpdateWidget();
    CoinManager::Instance().onCoinChange.Register({this, &CoinWidget::UpdateWidget});
}

} // namespace hoophop
