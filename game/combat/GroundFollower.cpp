/*
 * Each late update either leaves the character alone, snaps its height to the ground hit below, or
 * advances its fall. The remembered collider and the two transform versions decide whether a new
 * ray is needed.
 */
#include "game/combat/GroundFollower.h"

#include "engine/core/Fields.h"
#include "engine/physics/Physics.h"
#include "engine/time/Time.h"
#include "game/foundation/constants/Layers.h"

namespace hoophop {

void GroundFollower::VisitFields(engine::FieldVisitor& v) { v("probeHeight", probeHeight, {0, engine::MAX_DISTANCE}); }

void GroundFollower::OnLateUpdate() {
    float dt = engine::Time::DeltaTime();
    engine::Transform& t = GetTransform();
    engine::Collider* ground = _ground.Get();
    if (_grounded && ground && ground->InWorld() && t.ChainVersion() == _version &&
        ground->GetTransform().ChainVersion() == _groundVersion)
        return;
    glm::vec3 p = t.Position();
    // The ray also covers this frame's fall: probeHeight 0.6, speed -10 and dt 0.02 give 0.6 + 0.2
    // + 0.05 = 0.85, so a fast fall does not skip past the ground.
    float reach = probeHeight + std::max(0.0f, -_fallSpeed * dt) + 0.05f;
    auto hit = engine::Physics::Raycast(p + glm::vec3(0, probeHeight, 0), glm::vec3(0, -1, 0), reach,
                                        1u << Layers::GROUND_INT, false);
    _ground = {};
    if (hit && _fallSpeed <= 0.0f) {
        _grounded = true;
        _fallSpeed = 0.0f;
        p.y = hit->point.y;
        if (hit->collider) {
            _ground = hit->collider;
            _groundVersion = hit->collider->GetTransform().ChainVersion();
        }
    } else {
        _grounded = false;
        _fallSpeed += engine::Physics::Gravity().y * dt;
        p.y += _fallSpeed * dt;
    }
    t.SetPosition(p);
    // Read after the move, so the character's own repositioning is not taken for a change next
    // frame.
    _version = t.ChainVersion();
}

} // namespace hoophop
