/*
 * Resets an animator's parameters from the defaults they carry, and starts a particle effect at a
 * given place.
 */
#include "game/foundation/helpers/ExtensionMethods.h"

#include "engine/core/Transform.h"

namespace hoophop {

void ExtensionMethods::ResetParameters(engine::Animator& animator) {
    for (const engine::AnimatorParameter& p : animator.Parameters()) {
        // The setters take the hashed name, and the parameter's type picks both the setter and the
        // default field to read.
        int id = engine::Animator::StringToHash(p.name);
        switch (p.type) {
        case engine::AnimatorParameterType::Float: animator.SetFloat(id, p.defaultFloat); break;
        case engine::AnimatorParameterType::Bool: animator.SetBool(id, p.defaultBool); break;
        case engine::AnimatorParameterType::Int: animator.SetInt(id, p.defaultInt); break;
        case engine::AnimatorParameterType::Trigger: break;
        }
    }
}

engine::ParticleSystem& ExtensionMethods::PlayAtPosition(engine::ParticleSystem& particleSystem, glm::vec3 position) {
    // Moved before Play, so the effect does not start at its old place.
    particleSystem.GetTransform().SetPosition(position);
    particleSystem.Play();
    // The same reference comes back, so a caller can chain further calls on the effect.
    return particleSystem;
}

} // namespace hoophop
