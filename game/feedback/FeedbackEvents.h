#pragma once
// Authored reactions of an object, for feedback the game's code has no moment for: calls made
// when the object is switched on (a ball is thrown), and calls made when a collision starts with
// something that carries a component of a given kind on itself or above it (a ball striking an
// enemy's limb: "Enemy"). Calls are AuthoredCalls (their target named by its kind, their
// object an object of this template); each is made on its own, and one that fails is logged.
//
// Authored fields:
//   onEnable         calls made each time the object becomes active
//   onCollision      calls made when a collision starts with a matching object
//   collisionWith    the component kind the other object, or one above it, must carry; empty:
//                    any collision
//   collisionOnce    the collision calls are made only for the first matching collision
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/foundation/helpers/AuthoredCall.h"

namespace hoophop {

class FeedbackEvents : public engine::Component {
    HH_COMPONENT(FeedbackEvents)
public:
    std::vector<AuthoredCall> onEnable;
    std::vector<AuthoredCall> onCollision;
    std::string collisionWith;
    bool collisionOnce = false;

    void VisitFields(engine::FieldVisitor& v) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

protected:
    void OnPrepare() override {
        PrepareCalls(onEnable);
        PrepareCalls(onCollision);
    }
    void OnEnable() override { CallAuthored(onEnable, "onEnable", this); }

private:
    bool _collided = false;
};

} // namespace hoophop
