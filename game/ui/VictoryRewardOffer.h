#pragma once
// The victory screen's rewarded-video offer: a tap asks the advert manager for a rewarded video
// whose reward sends extra coins flying into the counter. One paid reward per showing of the
// screen: once paid, the button is switched off until the screen shows again.
//
// Authored fields:
//   coins       the extra coins a watched video pays
//   coinSource  the interface node the coins fly from (its local position)
//   button      the offer's button, off once the reward is paid
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"

namespace engine {
class SceneObject;
} // namespace engine

namespace hoophop {

class VictoryRewardOffer : public engine::Component {
    HH_COMPONENT(VictoryRewardOffer)
public:
    int coins = 80;
    engine::Handle<engine::SceneObject> coinSource;
    engine::Handle<engine::Button> button;

    // Asks for the video; nothing once this showing's reward is paid.
    void WatchVideo();
    // The reward: the coins' flight into the counter.
    void PayReward();
    bool Paid() const { return _paid; }

    void VisitFields(engine::FieldVisitor& v) override;
    void DescribeOperations(engine::OperationTable& t) override;

protected:
    // Every showing of the screen switches this object on again: a new offer.
    void OnEnable() override;

private:
    bool _paid = false;
};

} // namespace hoophop
