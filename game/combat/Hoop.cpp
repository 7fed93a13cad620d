/*
 * Turns a ball's entry into the ring trigger into a basket, announced to the channel, the animator
 * and the authored calls in that order.
 */
#include "game/combat/Hoop.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/Projectile.h"

namespace hoophop {

void Hoop::VisitFields(engine::FieldVisitor& v) {
    v("_hoopTrigger", _hoopTrigger);
    v("_basketAnimator", _basketAnimator);
    v("_basketEvent", _basketEvent);
    v("onBasket", onBasket);
}

void Hoop::OnHoopTriggerEnter(engine::SceneObject*, engine::Collider& e) {
    auto* ball = e.Object().GetComponent<Projectile>();
    if (!ball) return;
    auto* body = e.Object().GetComponent<engine::Rigidbody>();
    if (!body) throw engine::MissingReference("the ball '" + e.Object().Name() + "' has no rigid body");
    // Rising or level balls do not count, and the negated comparison also turns away a NaN speed.
    if (!(body->Velocity().y < 0.0f)) return;
    // Marked first, so whatever reacts to the channel finds it done.
    ball->MarkScored();
    _basketEvent->Invoke();
    _basketAnimator->SetTrigger(Basket);
    CallAuthored(onBasket, "onBasket", this);
}

} // namespace hoophop
