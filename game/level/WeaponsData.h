#pragma once
// Throwing tuning.
//
// Authored fields:
//   _shootSpeed          speed of a straight throw, units/s
//   _shootLoseForce      tilt of a straight throw about the player's right axis, degrees
//   _ballProjectile      the ball template created for every throw
//   _cooldownShootAgain  minimum time between throws, s
//   _maxDistanceToShoot  reach of the ray that looks for a hoop, units
//   _shootHoopSpeed      read by nothing
//   _gravityShootHoop    the world's vertical gravity and the gravity of hoop throws (negative down)
#include "engine/core/Asset.h"
#include "game/combat/Projectile.h"

namespace hoophop {

class WeaponsData : public engine::Asset {
    HH_ASSET(WeaponsData)
public:
    float ShootSpeed() const { return _shootSpeed; }
    float ShootLoseForce() const { return _shootLoseForce; }
    Projectile& BallProjectile() const { return *_ballProjectile; }
    float CooldownShootAgain() const { return _cooldownShootAgain; }
    float MAXDistanceToShoot() const { return _maxDistanceToShoot; }
    float ShootHoopSpeed() const { return _shootHoopSpeed; }
    float GravityShootHoop() const { return _gravityShootHoop; }

    void VisitFields(engine::FieldVisitor& v) override {
        v("_shootSpeed", _shootSpeed);
        v("_shootLoseForce", _shootLoseForce);
        v("_ballProjectile", _ballProjectile);
        v("_cooldownShootAgain", _cooldownShootAgain);
        v("_maxDistanceToShoot", _maxDistanceToShoot);
        v("_shootHoopSpeed", _shootHoopSpeed);
        v("_gravityShootHoop", _gravityShootHoop);
    }

    float _shootSpeed = 0;
    float _shootLoseForce = 0;
    engine::Handle<Projectile> _ballProjectile;
    float _cooldownShootAgain = 0;
    float _maxDistanceToShoot = 0;
    float _shootHoopSpeed = 0;
    float _gravityShootHoop = 0;
};

} // namespace hoophop
