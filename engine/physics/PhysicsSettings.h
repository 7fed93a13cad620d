#pragma once
// The project's physics settings, placed once in the scene: which layers never touch each
// other (thrown balls pass through the player, for instance). Applied on creation.
//
// Authored fields:
//   ignoredLayerPairs  pairs of layer numbers [a, b] that do not collide
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/physics/Physics.h"

namespace engine {

class PhysicsSettings : public Component {
    HH_COMPONENT(PhysicsSettings)
public:
    std::vector<glm::vec2> ignoredLayerPairs;

    void VisitFields(FieldVisitor& v) override { v("ignoredLayerPairs", ignoredLayerPairs); }

protected:
    void OnCreate() override {
        for (const auto& p : ignoredLayerPairs)
            Physics::SetLayerCollision(static_cast<int>(p.x), static_cast<int>(p.y), false);
    }
};

} // namespace engine
