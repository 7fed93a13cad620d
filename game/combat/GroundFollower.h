#pragma once
// Keeps a walking character on the ground under it: it stands on the top of the Ground layer,
// and with nothing under it, it falls under the world's gravity (off a platform's edge, say).
//
// Authored fields:
//   probeHeight  how far above its feet it looks for the ground, units
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/physics/Collider.h"

namespace hoophop {

class GroundFollower : public engine::Component {
    HH_COMPONENT(GroundFollower)
public:
    float probeHeight = 0.6f;
    bool Grounded() const { return _grounded; }
    void VisitFields(engine::FieldVisitor& v) override;

protected:
    void OnLateUpdate() override;

private:
    float _fallSpeed = 0.0f;
    bool _grounded = true;
    // What the last ray found: the ground under a character that has not moved, standing on
    // ground that has not moved, is still there, so no ray is cast for it.
    engine::Handle<engine::Collider> _ground;
    uint64_t _groundVersion = 0;
    uint64_t _version = 0;
};

} // namespace hoophop
