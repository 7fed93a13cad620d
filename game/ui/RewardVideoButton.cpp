/*
 * Each frame turns the advert manager's answer about a rewarded video into the state of two icons,
 * one the opposite of the other.
 */
#include "game/ui/RewardVideoButton.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "game/ui/AdManager.h"

namespace hoophop {

void RewardVideoButton::OnUpdate() {
    // Both icons must be authored: neither handle is tested before use.
    watchAdIcon->SetActive(AdManager::Instance().Unwrap().HasRewardedVideo());
    loadingAdIcon->SetActive(!AdManager::Instance().Unwrap().HasRewardedVideo());
}

void RewardVideoButton::Reset() { rewardButton = Object().GetComponent<engine::Button>(); }

void RewardVideoButton::VisitFields(engine::FieldVisitor& v) {
    v("rewardButton", rewardButton);
    v("watchAdIcon", watchAdIcon);
    v("loadingAdIcon", loadingAdIcon);
}

void RewardVideoButton::DescribeOperations(engine::OperationTable& t) {
    t.Add("Reset", [this] { Reset(); });
}

} // namespace hoophop
