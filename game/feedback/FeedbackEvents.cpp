/*
 * Turns an object's enable and collision moments into its authored calls, with collisions filtered
 * first.
 */
#include "game/feedback/FeedbackEvents.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collision.h"

namespace hoophop {

void FeedbackEvents::VisitFields(engine::FieldVisitor& v) {
    v("onEnable", onEnable);
    v("onCollision", onCollision);
    v("collisionWith", collisionWith);
    v("collisionOnce", collisionOnce);
}

void FeedbackEvents::OnCollisionEnter(const engine::Collision& collision) {
    if (collisionOnce && _collided) return;
    if (!collisionWith.empty()) {
        bool match = false;
        // Climbs from the struck object through its parents, so a limb matches a kind carried by
        // its body.
        for (engine::SceneObject* o = collision.otherObject.Get(); o && !match; o = o->Parent())
            for (const auto& c : o->Components())
                if (collisionWith == c->TypeName()) {
                    match = true;
                    break;
                }
        if (!match) return;
    }
    // Set only past the filter, so a touch that does not match leaves collisionOnce unspent.
    _collided = true;
    CallAuthored(onCollision, "onCollision", this);
}

} // namespace hoophop
