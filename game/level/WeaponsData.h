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
//   _maxThrowApex        the ceiling of hoop throws: the highest a hoop's arc may rise above the
//                        hand and stay in view, units (checked by --validate, read by nothing else)
#include "engine/core/Asset.h"
#include "engine/core/Handle.h"

namespace hoophop {

class Projectile;

class WeaponsData : public engine::Asset {
    HH_ASSET(WeaponsData)
public:
    float ShootSpeed() const { return _shootSpeed; }
    float ShootLoseForce() const { return _shootLoseForce; }
    Projectile& BallProjectile() const;
    bool HasBallProjectile() const { return static_cast<bool>(_ballProjectile); }
    float CooldownShootAgain() const { return _cooldownShootAgain; }
    float MAXDistanceToShoot() const { return _maxDistanceToShoot; }
    float ShootHoopSpeed() const { return _shootHoopSpeed; }
    float GravityShootHoop() const { return _gravityShootHoop; }
    float MaxThrowApex() const { return _maxThrowApex; }

    void VisitFields(engine::FieldVisitor& v) override;

    float _shootSpeed = 0;
    float _shootLoseForce = 0;
    engine::Handle<Projectile> _ballProjectile;
    float _cooldownShootAgain = 0;
    float _maxDistanceToShoot = 0;
    float _shootHoopSpeed = 0;
    float _gravityShootHoop = 0;
    float _maxThrowApex = 0;
};

} // namespace hoophop
