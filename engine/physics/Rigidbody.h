#pragma once
// Makes the scene object's collider move under physics. A Rigidbody drives the physics object of
// the first collider on its own scene object: dynamic unless kinematic, in which case it follows
// its transform (and the world derives its velocity from the moves, so it pushes dynamic bodies
// and reports as moving in trigger events).
//
// Colliders on descendant objects that have no Rigidbody of their own belong to this body for
// contact routing, but are NOT part of its shape: they are kinematic objects that follow their
// own transforms, one step behind a dynamic body. A second collider on the body's own object is
// such an attached collider too.
//
// A Rigidbody with no collider has nothing to simulate and does nothing.
//
// Authored fields:
//   mass         kilograms; used while dynamic (kept while kinematic)
//   isKinematic  moved by its transform instead of by forces
//   useGravity   falls with the world's gravity
//   drag         linear drag per second: each step velocity is scaled by max(0, 1 - drag·dt)
//   angularDrag  the same for spin
//   continuous   swept contacts against solids, for small fast bodies (thrown balls)
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/PhysicsPart.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Collider;
class PhysicsSystem;
class PhysicsWorld;

class Rigidbody : public PhysicsPart {
    HH_COMPONENT(Rigidbody)
    friend class PhysicsSystem;
    friend class Collider;

public:
    void VisitFields(FieldVisitor& visitor) override;

    float Mass() const { return _mass; }
    void SetMass(float mass);
    bool IsKinematic() const { return _isKinematic; }
    // Kinematic -> dynamic keeps the velocity the world derived from the last moves, so an
    // animated ragdoll bone carries on with its motion when it goes limp.
    void SetKinematic(bool kinematic);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float angularDrag);
    bool Continuous() const { return _continuous; }
    void SetContinuous(bool continuous);

    // Before the body exists (no collider in the world yet) velocities set here are kept and
    // given to it when it is created; they are ignored while the body is kinematic.
    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& velocity);
    // Acts on a dynamic body only; Force and Acceleration act during the next step.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void WakeUp();
    bool IsSleeping() const;
    // Kinematic: moves there during the next step (with the velocity that takes). Dynamic:
    // teleports there now, keeping its velocity.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);

    // The collider whose physics object this body drives: the first collider on its own object.
    Collider* DrivenCollider() const;
    // Whether the body is in the physics world now.
    bool HasBody() const;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    // Which physics object carries this body, if any.
    PhysicsWorld* World(ObjectId& id) const;
    void Reclassify();

    float _mass = 1.0f;
    bool _isKinematic = false;
    bool _useGravity = true;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    bool _continuous = false;

    // Run-time state; a copy (Instantiate) starts without any.
    struct Link {
        Link() = default;
        Link(const Link&) {}
        Link& operator=(const Link&) = delete;
        bool gone = false;          // OnDestroy ran: colliders no longer belong to it
        Handle<Component> collider; // the driven collider while it is in the world
        bool hasPendingVelocity = false;
        bool hasPendingAngular = false;
        glm::vec3 pendingVelocity{0.0f};
        glm::vec3 pendingAngular{0.0f};
    };
    Link _link;
};

} // namespace engine
