/*
 * Shows the wallet's balance once at start, then again whenever the wallet raises its coin-change
 * event.
 */
#include "game/feedback/CoinWidget.h"

#include "engine/core/Fields.h"
#include "game/feedback/CoinManager.h"

namespace hoophop {

void CoinWidget::VisitFields(engine::FieldVisitor& v) {
    v("coinText", coinText);
    v("scaleAnimation", scaleAnimation);
}

void CoinWidget::UpdateWidget() {
    // Rewound first, so a refresh during a running pop restarts it.
    scaleAnimation->SetTime(0.0f);
    scaleAnimation->Play();
    coinText->text = std::to_string(CoinManager::Instance().Coins());
}

void CoinWidget::OnStart() {
    UpdateWidget();
    CoinManager::Instance().onCoinChange.Register({this, &CoinWidget::UpdateWidget});
}

} // namespace hoophop
