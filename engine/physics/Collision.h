#pragma once
// The record a collision notification carries, as seen from the receiving side: everything in
// it describes the OTHER side. Built per receiver during dispatch; the handles say none once
// their targets are destroyed, so a copy kept past the frame is safe to look at.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Handle.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

class SceneObject;

struct ContactPoint {
    glm::vec3 point{0.0f};
    // Points from the other side towards the receiver: the direction that pushes it out.
    glm::vec3 normal{0.0f};
};

struct Collision {
    // The other side's Rigidbody object if it has one, otherwise its collider's object.
    Handle<SceneObject> otherObject;
    Handle<Collider> collider;
    Handle<Rigidbody> rigidbody; // none when the other side is static
    // The other side's velocity minus the receiver's, at impact for an enter.
    glm::vec3 relativeVelocity{0.0f};
    std::vector<ContactPoint> contacts;
};

} // namespace engine
