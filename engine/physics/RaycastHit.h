/*
 * Plain result record: the collider with the point, normal and distance, zero until filled.
 */
#pragma once
// What Physics::Raycast hit.
#include <glm/vec3.hpp>

#include "engine/core/Handle.h"
#include "engine/physics/Collider.h"

namespace engine {

struct RaycastHit {
    Handle<Collider> collider;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

} // namespace engine
