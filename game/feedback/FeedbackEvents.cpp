#include "game/feedback/FeedbackEvents.h"

#include "engine/core/Errors.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collision.h"

namespace hoophop {

void FeedbackEvents::CallAll(const std::vector<engine::Binding>& calls, const char* what) {
    std::vector<engine::Binding> copy = calls;
    for (const auto& b : copy) engine::Guard(this, what, [&] { b.Call(); });
}

void FeedbackEvents::OnCollisionEnter(const engine::Collision& collision) {
    if (collisionOnce && _collided) return;
    if (!collisionWith.empty()) {
        bool match = false;
        for (engine::SceneObject* o = collision.otherObject.Get(); o && !match; o = o->Parent())
            for (const auto& c : o->Components())
                if (collisionWith == c->TypeName()) {
                    match = true;
                    break;
                }
        if (!match) return;
    }
    _collided = true;
    CallAll(onCollision, "onCollision");
}

} // namespace hoophop
