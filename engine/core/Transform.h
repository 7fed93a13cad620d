#pragma once
// A scene object's placement: local position, rotation and scale relative to its parent.
// World values are composed through the parent chain when first asked for and kept until this
// placement or an ancestor's changes, so a still object's world matrix costs nothing to read.
// Left-handed, y up, z forward.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class Component;
class SceneObject;

class Transform {
public:
    // A system that mirrors placements elsewhere (physics) watches the transforms it mirrors,
    // one watcher per mirrored component: when a watched transform's chain changes, each of its
    // watchers is put, once, on the system's list of moved watchers, which the system drains
    // when it next syncs. A system then visits only what moved, and a still scene costs it
    // nothing.
    class Watcher {
    public:
        Watcher() = default;
        Watcher(const Watcher&) = delete;
        Watcher& operator=(const Watcher&) = delete;
        ~Watcher() { Unwatch(); }

        // Watches `transform` for `component`, listing this watcher in `moved` when it changes.
        void Watch(Transform& transform, Component& component, std::vector<Watcher*>& moved);
        // Stops watching (taking this watcher off its list if it is on it); nothing if idle.
        void Unwatch();
        Component* Watched() const { return _component; }
        // The owner of the list calls it for each watcher it takes off while draining.
        void Drained() { _listed = false; }

    private:
        friend class Transform;
        Transform* _transform = nullptr;
        Component* _component = nullptr;
        std::vector<Watcher*>* _moved = nullptr;
        Watcher* _next = nullptr; // the transform's next watcher
        bool _listed = false;
    };

    explicit Transform(SceneObject& owner) : _owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;
    ~Transform();

    SceneObject& Owner() const { return *_owner; }
    Transform* Parent() const;

    const glm::vec3& LocalPosition() const { return _localPosition; }
    const glm::quat& LocalRotation() const { return _localRotation; }
    const glm::vec3& LocalScale() const { return _localScale; }
    void SetLocalPosition(const glm::vec3& p) {
        _localPosition = p;
        Touch();
    }
    void SetLocalRotation(const glm::quat& r) {
        _localRotation = r;
        Touch();
    }
    void SetLocalScale(const glm::vec3& s) {
        _localScale = s;
        Touch();
    }

    glm::vec3 Position() const;
    glm::quat Rotation() const;
    glm::vec3 LossyScale() const;
    void SetPosition(const glm::vec3& world);
    void SetRotation(const glm::quat& world);

    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorld() const;
    glm::mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }

    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return Rotation() * local; }

    // Grows whenever this placement or an ancestor's changes (re-parenting included): systems
    // that mirror world placements (physics) skip what has not moved since they last looked.
    uint64_t ChainVersion() const { return _chainVersion; }
    // Marks the placement changed: this object's and its descendants' kept world values are
    // dropped and their chain versions grow.
    void Touch();

    // Turns the forward axis towards a world point, keeping the given up as far as possible.
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& up = glm::vec3(0, 1, 0));

private:
    SceneObject* _owner;
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    // process-wide: a stamp that only grows; its readers compare it with one they kept
    static inline uint64_t s_changes = 0;
    uint64_t _chainVersion = ++s_changes;
    // World values kept since the chain last changed; each bit of _kept says one is valid.
    enum : uint8_t { kWorldMatrix = 1, kWorldRotation = 2, kWorldScale = 4 };
    mutable uint8_t _kept = 0;
    mutable glm::mat4 _world{1.0f};
    mutable glm::quat _worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 _worldScale{1.0f};
    Watcher* _watchers = nullptr;

    void ChainMoved(uint64_t version);
};

} // namespace engine
