#pragma once
// Plain values passed in and out of PhysicsWorld. The physics layer knows nothing of scene
// objects: everything is keyed by the numeric ids it hands out, and the scene glue maps them
// back (the user tag is there for that).
#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

// Given out increasing from 1 and never reused, so sorting by id is sorting by creation order.
using ObjectId = std::uint32_t;
using JointId = std::uint32_t;
constexpr ObjectId NO_OBJECT = 0;
constexpr JointId NO_JOINT = 0;

constexpr int LAYER_COUNT = 32;

enum class ShapeType { Box, Sphere, Capsule };

struct ShapeDesc {
    ShapeType type = ShapeType::Box;
    glm::vec3 size{1.0f};   // box: full size along x, y, z
    float radius = 0.5f;    // sphere and capsule
    float height = 2.0f;    // capsule: full height from tip to tip, caps included
    int axis = 1;           // capsule: 0 = x, 1 = y, 2 = z
    glm::vec3 center{0.0f}; // shape centre in the object's own frame

    static ShapeDesc Box(glm::vec3 size, glm::vec3 center = glm::vec3(0.0f)) {
        ShapeDesc s;
        s.type = ShapeType::Box;
        s.size = size;
        s.center = center;
        return s;
    }
    static ShapeDesc Sphere(float radius, glm::vec3 center = glm::vec3(0.0f)) {
        ShapeDesc s;
        s.type = ShapeType::Sphere;
        s.radius = radius;
        s.center = center;
        return s;
    }
    static ShapeDesc Capsule(float radius, float height, int axis = 1, glm::vec3 center = glm::vec3(0.0f)) {
        ShapeDesc s;
        s.type = ShapeType::Capsule;
        s.radius = radius;
        s.height = height;
        s.axis = axis;
        s.center = center;
        return s;
    }
};

enum class MotionKind { Static, Kinematic, Dynamic };

// Sleep thresholds: a body whose linear speed (units/s) and angular speed (rad/s) both stay
// below these for the deactivation time (2 s) falls asleep. Bullet's own 0.8 units/s would put a
// slowly rolling ball to sleep, so the default is a lot lower.
constexpr float DEFAULT_SLEEP_LINEAR = 0.1f;
constexpr float DEFAULT_SLEEP_ANGULAR = 0.1f;

struct ObjectDesc {
    ShapeDesc shape;
    MotionKind motion = MotionKind::Static;
    float mass = 1.0f; // used while Dynamic; kept while Kinematic for a later SetKinematic(false)
    bool isTrigger = false;
    int layer = 0; // 0..31
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool useGravity = true;
    // Drag per second: each step velocity is scaled by max(0, 1 - damping * dt).
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    float friction = 0.6f;    // combined with the other side's by averaging
    float restitution = 0.0f; // combined by averaging
    bool continuous = false;  // swept contacts against solids for small fast bodies
    float sleepLinear = DEFAULT_SLEEP_LINEAR;
    float sleepAngular = DEFAULT_SLEEP_ANGULAR;
    std::uint64_t userTag = 0;
};

struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// A joint anchor in an object's own frame (the frame of its pose, not of its shape centre).
// Hinge: rotation about the frame's z axis. Cone twist: twist about the frame's x axis, swing
// span 1 about its z axis and swing span 2 about its y axis.
struct JointFrame {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// Ordered as events are sorted within a step.
enum class ContactType { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionStay, CollisionExit };

struct ContactEvent {
    ContactType type = ContactType::TriggerEnter;
    ObjectId a = NO_OBJECT; // always a < b
    ObjectId b = NO_OBJECT;
    // b's velocity minus a's, taken before the step's contacts were solved (the impact speed).
    glm::vec3 relativeVelocity{0.0f};
    // Collisions only: the deepest contact point, and the normal pointing from b towards a
    // (the direction that pushes a out of b). Exits repeat the last contact seen.
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};

    bool operator==(const ContactEvent&) const = default;
};

struct RayHit {
    ObjectId id = NO_OBJECT;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

} // namespace engine
