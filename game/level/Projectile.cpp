/*
 * Launches a ball through its Rigidbody, which OnCreate must find first.
 */
#include "game/level/Projectile.h"

#include "engine/core/MathX.h"
#include "engine/core/SceneObject.h"

namespace hoophop {

bool Projectile::CanMakeDamage() const { return glm::length(_rigidBody->Velocity()) > DAMAGE_SPEED; }

void Projectile::OnCreate() { _rigidBody = Object().GetComponent<engine::Rigidbody>(); }

void Projectile::Shoot(glm::vec3 direction, float speed) {
    _rigidBody->Object().GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    // Clears earlier motion, so that only this throw's velocity counts.
    _rigidBody->SetVelocity(glm::vec3(0.0f));
    _rigidBody->AddForce(engine::MathX::Normalized(direction) * speed, engine::ForceMode::VelocityChange);
}

void Projectile::ShootToHoop(const LaunchData& launchData) { _rigidBody->SetVelocity(launchData.InitialVelocity); }

// Unlike in Shoot, direction is not normalised: length 2 at speed 5 gives 10 units/s.
void Projectile::ShootToHoop(glm::vec3 direction, float speed) { _rigidBody->SetVelocity(direction * speed); }

} // namespace hoophop
