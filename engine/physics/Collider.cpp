/*
 * Connects a collider's fields and life cycle to the physics system through _link. Setters store
 * the value first, then pass it on only if a physics object exists; otherwise it is read when that
 * object is created. Trigger and material changes go to the existing object, while centre and size
 * changes rebuild it.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

Collider::~Collider() {
    // Normally OnDestroy has already left the world; this covers a system that outlived a
    // collider torn down without it (a component that was never created never joined).
    if (_link.system != nullptr) {
        // True marks a destructor call: the body's object is then not searched for another
        // collider to drive it.
        _link.system->Unregister(*this, true);
    }
    PhysicsSystem::ReleaseRoom(_link.room);
}

void Collider::OnPrepare() {
    // A collider of a spare ball waits switched off until a throw: its room is kept now.
    PhysicsSystem* system = PhysicsSystem::For(Object().GetScene());
    // Room is counted once per collider, because the destructor gives back only one.
    if (system != nullptr && !_link.room) {
        _link.room = system->KeepRoomForCollider();
    }
}

void Collider::VisitFields(FieldVisitor& visitor) {
    visitor("isTrigger", _isTrigger);
    visitor("center", _center, FieldInfo::Unit("units"));
    VisitShapeFields(visitor);
    visitor("friction", _friction, {0, 100});
    visitor("restitution", _restitution, {0, 1});
}

void Collider::SetTrigger(bool trigger) {
    if (_isTrigger == trigger) {
        return;
    }
    _isTrigger = trigger;
    if (_link.system != nullptr && _link.id != NO_OBJECT) {
        _link.system->World().SetTrigger(_link.id, trigger);
    }
}

void Collider::SetCenter(const glm::vec3& center) {
    if (_center == center) {
        return;
    }
    _center = center;
    ShapeChanged();
}

void Collider::SetMaterial(float friction, float restitution) {
    _friction = friction;
    _restitution = restitution;
    if (_link.system != nullptr && _link.id != NO_OBJECT) {
        _link.system->World().SetMaterial(_link.id, friction, restitution);
    }
}

Rigidbody* Collider::AttachedRigidbody() const {
    for (const SceneObject* o = &Object(); o != nullptr; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            auto* body = dynamic_cast<Rigidbody*>(c.get());
            // A body marked gone is passed over, so the search goes on to the next component or
            // ancestor.
            if (body != nullptr && body->IsAlive() && !body->_link.gone) {
                return body;
            }
        }
    }
    return nullptr;
}

void Collider::ShapeChanged() {
    if (_link.system != nullptr && _link.id != NO_OBJECT) {
        _link.system->Rebuild(*this);
    }
}

void Collider::OnEnable() {
    // The link outlives a disable, so a later enable returns to the same system. With no system
    // yet, nothing happens here: the system's constructor enables waiting colliders.
    PhysicsSystem* system = _link.system != nullptr ? _link.system : PhysicsSystem::For(Object().GetScene());
    if (system != nullptr) {
        system->Enable(*this);
    }
}

void Collider::OnDisable() {
    if (_link.system != nullptr) {
        _link.system->Disable(*this);
    }
}

void Collider::OnDestroy() {
    // Set before Unregister, which may reclassify the body's object; that walk skips destroyed
    // colliders.
    _link.destroyed = true;
    if (_link.system != nullptr) {
        _link.system->Unregister(*this);
    }
}

} // namespace engine
