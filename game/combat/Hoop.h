#pragma once
// A hoop: a ball that enters its ring's trigger while falling raises the basket channel, then
// the hoop plays its "Basket" animation.
//
// Authored fields:
//   _hoopTrigger     the contact relay on the ring's trigger volume
//   _basketAnimator  the hoop's own animation (trigger "Basket")
//   _basketEvent     the basket channel
//   onBasket         calls (AuthoredCall) made on each basket of this hoop, after the channel:
//                    its own feedback, the floating text over it
#include "engine/anim/Animator.h"
#include "game/foundation/channels/VoidEventSO.h"
#include "game/foundation/helpers/AuthoredCall.h"
#include "game/foundation/helpers/TriggerColliderActions.h"

namespace hoophop {

class Hoop : public engine::Component {
    HH_COMPONENT(Hoop)
public:
    static inline const int Basket = engine::Animator::StringToHash("Basket");

    void OnHoopTriggerEnter(engine::SceneObject* sender, engine::Collider& e);
    // The ring's trigger volume, where a ball has to go; none when it is not set.
    engine::SceneObject* Ring() const { return _hoopTrigger ? &_hoopTrigger->Object() : nullptr; }
    void VisitFields(engine::FieldVisitor& v) override;
    std::vector<AuthoredCall> onBasket;

protected:
    void OnPrepare() override { PrepareCalls(onBasket); }
    void OnCreate() override { _hoopTrigger->TriggerEnter.Subscribe({this, &Hoop::OnHoopTriggerEnter}); }
    void OnDestroy() override { _hoopTrigger->TriggerEnter.Unsubscribe({this, &Hoop::OnHoopTriggerEnter}); }

private:
    engine::Handle<TriggerColliderActions> _hoopTrigger;
    engine::Handle<engine::Animator> _basketAnimator;
    engine::Handle<VoidEventSO> _basketEvent;
};

} // namespace hoophop
