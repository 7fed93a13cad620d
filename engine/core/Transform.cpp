/*
 * Derives world placement from local values by walking up the parents, and keeps the matrix,
 * rotation and scale, each under its own flag in _kept, until something moves. Touch clears those
 * flags over the whole subtree and reports the move to watchers, so it has to follow a write to a
 * local value. Watchers form a linked list per transform and are put into a list supplied by
 * whoever watches.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/MathX.h"
#include "engine/core/SceneObject.h"

namespace engine {

Transform::~Transform() {
    // Watchers normally leave with their components, which go before their object's transform.
    while (_watchers != nullptr) _watchers->Unwatch();
}

void Transform::Watcher::Watch(Transform& transform, Component& component, std::vector<Watcher*>& moved) {
    Unwatch();
    _transform = &transform;
    _component = &component;
    // Only the address is kept, so the list must outlive the watch.
    _moved = &moved;
    _next = transform._watchers;
    transform._watchers = this;
}

void Transform::Watcher::Unwatch() {
    if (_transform == nullptr) return;
    // link addresses the pointer that leads to this watcher, so the head and a later entry are
    // unlinked the same way.
    Watcher** link = &_transform->_watchers;
    while (*link != this) link = &(*link)->_next;
    *link = _next;
    // Otherwise the supplied list would keep pointing at a watcher that has left.
    if (_listed) std::erase(*_moved, this);
    _transform = nullptr;
    _component = nullptr;
    _moved = nullptr;
    _next = nullptr;
    _listed = false;
}

Transform* Transform::Parent() const {
    SceneObject* p = _owner->Parent();
    return p ? &p->GetTransform() : nullptr;
}

glm::mat4 Transform::LocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), _localPosition);
    m *= glm::mat4_cast(_localRotation);
    return glm::scale(m, _localScale);
}

glm::mat4 Transform::LocalToWorld() const {
    // Composed from this object up, exactly as it always was, so a kept matrix is bit for bit
    // the one computed afresh.
    if (!(_kept & kWorldMatrix)) {
        glm::mat4 m = LocalMatrix();
        for (Transform* p = Parent(); p; p = p->Parent()) m = p->LocalMatrix() * m;
        _world = m;
        _kept |= kWorldMatrix;
    }
    return _world;
}

glm::vec3 Transform::Position() const {
    Transform* p = Parent();
    return p ? p->TransformPoint(_localPosition) : _localPosition;
}

glm::quat Transform::Rotation() const {
    if (!(_kept & kWorldRotation)) {
        glm::quat r = _localRotation;
        for (Transform* p = Parent(); p; p = p->Parent()) r = p->_localRotation * r;
        _worldRotation = r;
        _kept |= kWorldRotation;
    }
    return _worldRotation;
}

// Multiplies local scales axis by axis and ignores rotation: an unscaled child turned a quarter
// under a parent of (2, 1, 1) still reports (2, 1, 1).
glm::vec3 Transform::LossyScale() const {
    if (!(_kept & kWorldScale)) {
        glm::vec3 s = _localScale;
        for (Transform* p = Parent(); p; p = p->Parent()) s *= p->_localScale;
        _worldScale = s;
        _kept |= kWorldScale;
    }
    return _worldScale;
}

void Transform::SetPosition(const glm::vec3& world) {
    Transform* p = Parent();
    _localPosition = p ? p->InverseTransformPoint(world) : world;
    Touch();
}

void Transform::SetRotation(const glm::quat& world) {
    Transform* p = Parent();
    // Takes the parent's rotation out: facing 120 degrees under a parent turned 90 about the same
    // axis leaves a local 30.
    _localRotation = p ? glm::normalize(glm::inverse(p->Rotation()) * world) : world;
    Touch();
}

void Transform::Touch() { ChainMoved(++s_changes); }

void Transform::ChainMoved(uint64_t version) {
    _chainVersion = version;
    _kept = 0;
    for (Watcher* w = _watchers; w != nullptr; w = w->_next) {
        // Several moves in a row list a watcher once, until its mark is cleared.
        if (!w->_listed) {
            w->_listed = true;
            w->_moved->push_back(w);
        }
    }
    // What descendants keep includes this placement, so it is dropped too, under the same version.
    for (SceneObject* child : _owner->Children()) child->GetTransform().ChainMoved(version);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocal() * glm::vec4(world, 1.0f));
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& up) {
    glm::vec3 dir = worldTarget - Position();
    // This is a squared length: a target within about 0.00001 gives no usable direction, and the
    // rotation stays as it was.
    if (glm::dot(dir, dir) < 1e-10f) return;
    SetRotation(MathX::LookRotation(dir, up));
}

} // namespace engine
