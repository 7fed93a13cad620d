/*
 * Judges a ball's collisions one at a time until one settles the matter: an enemy hit rules a miss
 * out for good, and a ground touch while unscored makes the calls.
 */
#include "game/feedback/MissFeedback.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/combat/Enemy.h"
#include "game/foundation/constants/Layers.h"
#include "game/level/Projectile.h"

namespace hoophop {

void MissFeedback::VisitFields(engine::FieldVisitor& v) { v("onMiss", onMiss); }

void MissFeedback::OnCollisionEnter(const engine::Collision& collision) {
    engine::SceneObject* other = collision.otherObject.Get();
    if (_missed || _hitEnemy || !other) return;
    if (other->GetComponentInParent<Enemy>()) {
        // Latched, so a later drop to the ground stays silent.
        _hitEnemy = true;
        return;
    }
    const engine::Collider* touched = collision.collider.Get();
    if (!touched || touched->Object().Layer() != Layers::GROUND_INT) return;
    // A ball without a Projectile is not a throw: nothing to miss.
    const auto* ball = Object().GetComponent<Projectile>();
    if (!ball || ball->Scored()) return;
    // Set before the calls, so further ground touches return early.
    _missed = true;
    CallAuthored(onMiss, "onMiss", this);
}

} // namespace hoophop
