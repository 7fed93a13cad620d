/*
 * Lists the throw tuning for a field visitor, with a range for each number, and resolves the ball
 * template.
 */
#include "game/level/WeaponsData.h"

#include "engine/core/Fields.h"
#include "game/level/Projectile.h"

namespace hoophop {

// Dereferences the handle unchecked, so ask HasBallProjectile first.
Projectile& WeaponsData::BallProjectile() const { return *_ballProjectile; }

void WeaponsData::VisitFields(engine::FieldVisitor& v) {
    v("_shootSpeed", _shootSpeed, {0, engine::MAX_SPEED});
    // The range spans both signs because a throw may tilt either way.
    v("_shootLoseForce", _shootLoseForce, {-engine::MAX_SPEED, engine::MAX_SPEED});
    v("_ballProjectile", _ballProjectile);
    v("_cooldownShootAgain", _cooldownShootAgain, {0, engine::MAX_SECONDS});
    v("_maxDistanceToShoot", _maxDistanceToShoot, {0, engine::MAX_DISTANCE});
    v("_shootHoopSpeed", _shootHoopSpeed, {0, engine::MAX_SPEED});
    v("_gravityShootHoop", _gravityShootHoop, {-engine::MAX_ACCELERATION, engine::MAX_ACCELERATION});
    v("_maxThrowApex", _maxThrowApex, {0, engine::MAX_DISTANCE});
}

} // namespace hoophop
