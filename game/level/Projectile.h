#pragma once
// A thrown ball. It counts as a damaging hit on an enemy only while faster than 10 units/s, and
// remembers whether it has gone down through a hoop's ring (a basket), for the miss feedback.
#include "engine/core/Component.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/LaunchData.h"

namespace hoophop {

class Projectile : public engine::Component {
    HH_COMPONENT(Projectile)
public:
    static constexpr float DAMAGE_SPEED = 10.0f;

    uint64_t Id() const { return InstanceId(); }
    bool CanMakeDamage() const;
    void Shoot(glm::vec3 direction, float speed);
    void ShootToHoop(const LaunchData& launchData);
    void ShootToHoop(glm::vec3 direction, float speed);
    engine::Rigidbody* Body() const { return _rigidBody.Get(); }
    bool Scored() const { return _scored; }
    void MarkScored() { _scored = true; }

protected:
    void OnCreate() override;

private:
    engine::Handle<engine::Rigidbody> _rigidBody;
    bool _scored = false;
};

} // namespace hoophop
