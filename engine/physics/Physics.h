#pragma once
// Game-facing physics calls on the running engine's PhysicsSystem. Each fails (throws Failure)
// when no physics system is running.
#include <cstdint>
#include <limits>
#include <optional>

#include <glm/vec3.hpp>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class PhysicsSystem;

class Physics {
public:
    // Every layer but 2, "Ignore Raycast".
    static constexpr std::uint32_t DEFAULT_RAYCAST_LAYERS = PhysicsWorld::DEFAULT_RAY_MASK;

    // Reaches every dynamic body, sleeping ones included (it does not wake them).
    static void SetGravity(const glm::vec3& gravity);
    static glm::vec3 Gravity();

    // The closest collider along the ray whose layer is in layerMask. The direction is
    // normalised; a zero direction hits nothing, and neither does a collider the ray starts in.
    static std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                             float maxDistance = std::numeric_limits<float>::infinity(),
                                             std::uint32_t layerMask = DEFAULT_RAYCAST_LAYERS, bool hitTriggers = true);

    // The layer collision matrix (symmetric; everything collides until told otherwise).
    static void SetLayerCollision(int a, int b, bool collide);
    static bool LayersCollide(int a, int b);

private:
    static PhysicsSystem& System();
};

} // namespace engine
