#pragma once
// Base of the collider components: a shape on a scene object that takes part in physics, as a
// solid or, with isTrigger, as a volume that only reports what passes through it.
//
// What moves it:
// - the first collider on an object with a Rigidbody is that body's physics object (dynamic, or
//   kinematic when the body is);
// - a collider under a Rigidbody (on a descendant, or a second collider on the body's object) is
//   a kinematic object following its own transform, "attached" to that body for contact routing.
//   It is not compounded into the body's shape, and it can push a dynamic parent body it
//   overlaps: give such children a layer that does not collide with the parent's;
// - any other collider is static; moving its transform teleports it.
//
// Registration: the physics object is created on the first enable, with the sizes scaled by the
// object's lossy scale at that moment and the object's layer; disabling (or deactivating the
// object) takes it out of the world silently, with no exit events for what it touched;
// destroying it removes it. Scale and parenting are re-read on every enable; the layer on every
// physics step. At run time change sizes and flags through the setters: a field written by name
// (content, tools) after the collider joined the world only counts once it is rebuilt.
//
// Authored fields (common to every kind): isTrigger, center (shape centre in the object's own
// units), friction, restitution (both combined with the other side's by averaging).
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsPart.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

class PhysicsSystem;

class Collider : public PhysicsPart {
    friend class ContactDispatcher;
    friend class PhysicsSystem;
    friend class Rigidbody;

public:
    ~Collider() override;
    void VisitFields(FieldVisitor& visitor) override;

    bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool trigger);
    const glm::vec3& Center() const { return _center; }
    void SetCenter(const glm::vec3& center);
    float Friction() const { return _friction; }
    float Restitution() const { return _restitution; }
    void SetMaterial(float friction, float restitution);

    // The Rigidbody on this object or on the nearest ancestor that has one; none when static.
    Rigidbody* AttachedRigidbody() const;
    // Whether the collider is in the physics world now (enabled, on an active object, with a
    // physics system running).
    bool InWorld() const { return _link.id != NO_OBJECT && _link.enabled; }
    // Its object in the physics world (NO_OBJECT before the first enable). It changes when the
    // shape changes or the collider moves between static and moving.
    ObjectId PhysicsId() const { return _link.id; }
    MotionKind Motion() const { return _link.motion; }

    // The shape in world units for an object of the given lossy scale.
    virtual ShapeDesc ScaledShape(const glm::vec3& lossyScale) const = 0;

protected:
    void OnPrepare() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // A size changed: the physics object is rebuilt (its contacts end silently).
    void ShapeChanged();
    // The kind-specific fields, between the common ones.
    virtual void VisitShapeFields(FieldVisitor& visitor) = 0;

private:
    bool _isTrigger = false;
    glm::vec3 _center{0.0f};
    float _friction = 0.6f;
    float _restitution = 0.0f;

    // Run-time state, kept by the physics system; a copy starts outside any world.
    struct Link {
        Link() = default;
        Link(const Link&) {}
        Link& operator=(const Link&) = delete;
        PhysicsSystem* system = nullptr;
        ObjectId id = NO_OBJECT;
        bool enabled = false;   // in the world now
        bool destroyed = false; // OnDestroy ran
        MotionKind motion = MotionKind::Static;
        bool driven = false;    // the physics object of its own Rigidbody
        Handle<Rigidbody> body; // the Rigidbody it belongs to, if any
        int layer = 0;
        glm::vec3 scale{1.0f}; // lossy scale the shape was built with
        // The pose last exchanged with the world (pushed, or pulled for a dynamic body).
        glm::vec3 syncedPosition{0.0f};
        glm::quat syncedRotation{1.0f, 0.0f, 0.0f, 0.0f};
        uint64_t syncedVersion = 0; // the transform's chain version at the last exchange; 0: unknown
        Transform::Watcher watcher; // lists the collider for the next push when its placement changes
        std::shared_ptr<PhysicsSystem*> room; // the system keeping room for it (OnPrepare)
        // Whether a component of the object its collisions go to hears them, as of this version
        // of the scene (0: not looked up yet).
        uint64_t earsVersion = 0;
        bool ears = false;
    };
    Link _link;
};

} // namespace engine
