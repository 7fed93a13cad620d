#pragma once
// Two conveniences for gameplay code: an animation controller's parameters back to their
// defaults, and a particle effect played at a world position.
#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/render/ParticleSystem.h"

namespace hoophop {

class ExtensionMethods {
public:
    // Every float, int and bool parameter to its default, in the controller's order; triggers
    // are left as they are.
    static void ResetParameters(engine::Animator& animator);
    // Moves the effect's node to `position`, starts it playing and hands the same effect back.
    static engine::ParticleSystem& PlayAtPosition(engine::ParticleSystem& particleSystem, glm::vec3 position);
};

} // namespace hoophop
