/*
 * Offers a video for coins, with _paid as the gate: OnEnable opens it, and PayReward closes it as
 * the reward is paid.
 */
#include "game/ui/VictoryRewardOffer.h"

#include "engine/core/Fields.h"
#include "game/feedback/CoinFeedback.h"
#include "game/feedback/CoinManager.h"
#include "game/ui/AdManager.h"

namespace hoophop {

void VictoryRewardOffer::OnEnable() {
    _paid = false;
    if (button) button->interactable = true;
}

void VictoryRewardOffer::WatchVideo() {
    if (_paid) return;
    AdManager::Instance().Unwrap().ShowRewardedVideo(
        engine::Callback<>(this, &VictoryRewardOffer::PayReward).Labelled("PayReward"));
}

void VictoryRewardOffer::PayReward() {
    // Checked again here because two videos can be requested before either pays; the second reward
    // is then dropped.
    if (_paid) return;
    _paid = true;
    // The button may be unset; _paid alone still blocks another payment.
    if (button) button->interactable = false;
    CoinManager::Instance().EarnCoinFromPosition(coins, CoinFeedback::LocalPosition(*coinSource), false);
}

void VictoryRewardOffer::VisitFields(engine::FieldVisitor& v) {
    v("coins", coins, {0, 1000});
    v("coinSource", coinSource);
    v("button", button);
}

void VictoryRewardOffer::DescribeOperations(engine::OperationTable& t) {
    t.Add("WatchVideo", [this] { WatchVideo(); });
    t.Add("PayReward", [this] { PayReward(); });
}

} // namespace hoophop
