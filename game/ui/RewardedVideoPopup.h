#pragma once
// Stands in for a rewarded video while the game runs inside the editor: the advert manager
// queues it, and the tester's Success pays every waiting reward once, while Fail or a plain Close
// drops them unpaid.
#include "game/foundation/base/SceneInstance.h"
#include "game/ui/UiPopup.h"

namespace hoophop {

class RewardedVideoPopup : public UiPopup {
    HH_COMPONENT(RewardedVideoPopup)
public:
    static constexpr SceneInstance<RewardedVideoPopup, UiPopup> instance{};

    // The popup closes, then the advert manager drops the waiting rewards.
    void Close() override;
    void Fail() { Close(); }
    // The advert manager pays the waiting rewards, then the popup closes (whose drop then finds
    // nothing left).
    void Success();

    void DescribeOperations(engine::OperationTable& t) override;

protected:
    void OnCreate() override { instance.Set(this); }
};

} // namespace hoophop
