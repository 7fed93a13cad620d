/*
 * Ties the popup's ways out to the advert manager, all of them passing through Close.
 */
#include "game/ui/RewardedVideoPopup.h"

#include "game/ui/AdManager.h"

namespace hoophop {

void RewardedVideoPopup::Close() {
    UiPopup::Close();
    AdManager::Instance().Unwrap().Fail();
}

void RewardedVideoPopup::Success() {
    // Pay first: Close ends in the manager's Fail.
    AdManager::Instance().Unwrap().GetReward();
    Close();
}

void RewardedVideoPopup::DescribeOperations(engine::OperationTable& t) {
    UiPopup::DescribeOperations(t);
    t.Add("Fail", [this] { Fail(); });
    t.Add("Success", [this] { Success(); });
}

} // namespace hoophop
