/*
 * Forwards static calls to the current physics system, or to its world for gravity and layer
 * settings. It keeps no state of its own, so settings belong to whichever system is current at the
 * call.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Errors.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

// Looked up afresh on each call, so no pointer is left over when the current system changes.
PhysicsSystem& Physics::System() {
    PhysicsSystem* system = PhysicsSystem::Current();
    if (system == nullptr) {
        throw Failure("no physics system is running");
    }
    return *system;
}

void Physics::SetGravity(const glm::vec3& gravity) { System().World().SetGravity(gravity); }

glm::vec3 Physics::Gravity() { return System().World().Gravity(); }

std::optional<RaycastHit> Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                           std::uint32_t layerMask, bool hitTriggers) {
    return System().Raycast(origin, direction, maxDistance, layerMask, hitTriggers);
}

void Physics::SetLayerCollision(int a, int b, bool collide) { System().World().SetLayerCollision(a, b, collide); }

bool Physics::LayersCollide(int a, int b) { return System().World().LayersCollide(a, b); }

} // namespace engine
