#pragma once
// Shows on a reward button whether a rewarded video is ready: the watch icon while the advert
// manager has one, the loading icon while it has none, checked every frame. The button itself is
// never disabled; what a tap does is its authored binding.
//
// Authored fields:
//   rewardButton   the button on the same object
//   watchAdIcon    shown while a rewarded video is available
//   loadingAdIcon  shown while none is
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"

namespace engine {
class SceneObject;
} // namespace engine

namespace hoophop {

class RewardVideoButton : public engine::Component {
    HH_COMPONENT(RewardVideoButton)
public:
    engine::Handle<engine::Button> rewardButton;
    engine::Handle<engine::SceneObject> watchAdIcon;
    engine::Handle<engine::SceneObject> loadingAdIcon;

    // What setting the button up in the editor does: the button on the same object.
    void Reset();

    void VisitFields(engine::FieldVisitor& v) override;
    void DescribeOperations(engine::OperationTable& t) override;

protected:
    void OnUpdate() override;
};

} // namespace hoophop
