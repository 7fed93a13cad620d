/*
 * Holds a body's settings and passes them on to the physics object of the linked, driven collider.
 * Calls that need that object go through World(), which finds it or returns null. Settings are
 * stored in the fields first, so they hold whether or not the object exists, while velocities set
 * too early wait in _link as pending values. Creation, destruction and a change of kinematic state
 * go through Reclassify, which hands the whole scene object to the physics system.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Errors.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

void Rigidbody::VisitFields(FieldVisitor& visitor) {
    visitor("mass", _mass, {0, 1e6});
    visitor("isKinematic", _isKinematic);
    visitor("useGravity", _useGravity);
    visitor("drag", _drag, {0, 1000});
    visitor("angularDrag", _angularDrag, {0, 1000});
    visitor("continuous", _continuous);
}

// Null until the link has a collider that is in a physics system, has an id and is marked driven.
// The id is written only on success, so callers must check the result before using it.
PhysicsWorld* Rigidbody::World(ObjectId& id) const {
    auto* collider = static_cast<Collider*>(_link.collider.Get());
    if (collider == nullptr || collider->_link.system == nullptr || collider->_link.id == NO_OBJECT ||
        !collider->_link.driven) {
        return nullptr;
    }
    id = collider->_link.id;
    return &collider->_link.system->World();
}

bool Rigidbody::HasBody() const {
    ObjectId id = NO_OBJECT;
    return World(id) != nullptr;
}

// Picks the first live collider in component order on this same object. It does not consult this
// body's link, so it can return a collider while World() still gives null.
Collider* Rigidbody::DrivenCollider() const {
    for (const auto& c : Object().Components()) {
        auto* collider = dynamic_cast<Collider*>(c.get());
        if (collider != nullptr && collider->IsAlive() && !collider->_link.destroyed) {
            return collider;
        }
    }
    return nullptr;
}

void Rigidbody::Reclassify() {
    if (PhysicsSystem* system = PhysicsSystem::For(Object().GetScene())) {
        system->Reclassify(Object());
    }
}

void Rigidbody::OnCreate() { Reclassify(); }

void Rigidbody::OnDestroy() {
    // Set before Reclassify, so that the object is classified with this body already marked as
    // gone.
    _link.gone = true;
    Reclassify();
}

void Rigidbody::SetMass(float mass) {
    // Negating the test refuses NaN along with zero and negatives; the throw comes before the old
    // mass is touched.
    if (!(mass > 0.0f)) {
        throw Failure("Rigidbody on '" + Name() + "': mass " + std::to_string(mass) + " is not positive");
    }
    _mass = mass;
    ObjectId id = NO_OBJECT;
    if (PhysicsWorld* world = World(id)) {
        world->SetMass(id, mass);
    }
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (_isKinematic == kinematic) {
        return;
    }
    _isKinematic = kinematic;
    Reclassify();
}

void Rigidbody::SetUseGravity(bool useGravity) {
    _useGravity = useGravity;
    ObjectId id = NO_OBJECT;
    if (PhysicsWorld* world = World(id)) {
        world->SetUseGravity(id, useGravity);
    }
}

void Rigidbody::SetDrag(float drag) {
    _drag = drag;
    ObjectId id = NO_OBJECT;
    if (PhysicsWorld* world = World(id)) {
        // The world takes both dampings in one call, so the unchanged angular value is sent again
        // with the new one.
        world->SetDamping(id, _drag, _angularDrag);
    }
}

void Rigidbody::SetAngularDrag(float angularDrag) {
    _angularDrag = angularDrag;
    ObjectId id = NO_OBJECT;
    if (PhysicsWorld* world = World(id)) {
        world->SetDamping(id, _drag, _angularDrag);
    }
}

void Rigidbody::SetContinuous(bool continuous) {
    _continuous = continuous;
    ObjectId id = NO_OBJECT;
    if (PhysicsWorld* world = World(id)) {
        world->SetContinuous(id, continuous);
    }
}

glm::vec3 Rigidbody::Velocity() const {
    ObjectId id = NO_OBJECT;
    if (const PhysicsWorld* world = World(id)) {
        return world->LinearVelocity(id);
    }
    // Without a physics object this reads back what SetVelocity or AddForce stored, and zero if
    // nothing was.
    return _link.hasPendingVelocity ? _link.pendingVelocity : glm::vec3(0.0f);
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    ObjectId id = NO_OBJECT;
    if (PhysicsWorld* world = World(id)) {
        world->SetLinearVelocity(id, velocity);
        return;
    }
    _link.hasPendingVelocity = true;
    _link.pendingVelocity = velocity;
}

glm::vec3 Rigidbody::AngularVelocity() const {
    ObjectId id = NO_OBJECT;
    if (const PhysicsWorld* world = World(id)) {
        return world->AngularVelocity(id);
    }
    return _link.hasPendingAngular ? _link.pendingAngular : glm::vec3(0.0f);
}

void Rigidbody::SetAngularVelocity(const glm::vec3& velocity) {
    ObjectId id = NO_OBJECT;
    if (PhysicsWorld* world = World(id)) {
        world->SetAngularVelocity(id, velocity);
        return;
    }
    _link.hasPendingAngular = true;
    _link.pendingAngular = velocity;
}

// Without a physics object only VelocityChange is kept; the other three modes are dropped.
void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    ObjectId id = NO_OBJECT;
    PhysicsWorld* world = World(id);
    switch (mode) {
    case ForceMode::Force:
        if (world != nullptr) {
            world->AddForce(id, force);
        }
        return;
    case ForceMode::Acceleration:
        if (world != nullptr) {
            // The world's AddForce takes a force, so the acceleration is multiplied by mass: 3
            // along y on a body of mass 2 becomes a force of 6.
            world->AddForce(id, force * world->Mass(id));
        }
        return;
    case ForceMode::Impulse:
        if (world != nullptr) {
            world->AddImpulse(id, force);
        }
        return;
    case ForceMode::VelocityChange:
        if (world != nullptr) {
            world->AddVelocityChange(id, force);
        } else {
            // A ball launched in the frame it was made, before its collider joined the world.
            _link.pendingVelocity = Velocity() + force;
            // Velocity() reads the pending value back here, so early pushes add up: two of (0, 2,
            // 0) from rest leave (0, 4, 0).
            _link.hasPendingVelocity = true;
        }
        return;
    }
    // Each case above returns, so only a value outside the four modes gets here.
    throw Failure("Rigidbody.AddForce: unknown force mode " + std::to_string(static_cast<int>(mode)));
}

void Rigidbody::WakeUp() {
    ObjectId id = NO_OBJECT;
    if (PhysicsWorld* world = World(id)) {
        world->WakeUp(id);
    }
}

bool Rigidbody::IsSleeping() const {
    ObjectId id = NO_OBJECT;
    const PhysicsWorld* world = World(id);
    return world != nullptr && world->IsSleeping(id);
}

void Rigidbody::MovePosition(const glm::vec3& position) {
    Transform& t = GetTransform();
    t.SetPosition(position);
    ObjectId id = NO_OBJECT;
    PhysicsWorld* world = World(id);
    if (world != nullptr && world->Motion(id) == MotionKind::Dynamic) {
        // Teleport now, and count it as synced so the next push does not teleport again.
        auto* collider = static_cast<Collider*>(_link.collider.Get());
        // Read after the transform was set, so it holds the new position along with the current
        // rotation; SetPose needs both.
        const Pose pose = PhysicsSystem::WorldPose(t);
        world->SetPose(id, pose.position, pose.rotation);
        collider->_link.syncedPosition = pose.position;
        collider->_link.syncedRotation = pose.rotation;
        collider->_link.syncedVersion = 0;
    }
    // A kinematic body is pushed from its transform before the next step and moves there.
}

// Works as MovePosition does: a dynamic body is teleported at once, while any other kind only has
// its transform changed here.
void Rigidbody::MoveRotation(const glm::quat& rotation) {
    Transform& t = GetTransform();
    t.SetRotation(rotation);
    ObjectId id = NO_OBJECT;
    PhysicsWorld* world = World(id);
    if (world != nullptr && world->Motion(id) == MotionKind::Dynamic) {
        auto* collider = static_cast<Collider*>(_link.collider.Get());
        const Pose pose = PhysicsSystem::WorldPose(t);
        world->SetPose(id, pose.position, pose.rotation);
        collider->_link.syncedPosition = pose.position;
        collider->_link.syncedRotation = pose.rotation;
        collider->_link.syncedVersion = 0;
    }
}

} // namespace engine
