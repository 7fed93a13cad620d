#pragma once
// Connects the physics world to the scene: one per Engine. It keeps the colliders' physics
// objects, and each fixed step (a fixed hook, so after the components' fixed update):
//   1. pushes transforms, only those changed since the last exchange (each collider's transform
//      is watched, so a still collider is not even looked at): kinematic, attached and static
//      colliders when their transform moved, dynamic bodies only when code moved their
//      transform since the last pull (a teleport that keeps velocity);
//   2. steps the world;
//   3. pulls the poses of the dynamic bodies the step moved into their transforms, parents
//      before children;
//   4. dispatches the step's contact events in the world's order (ContactDispatcher):
//      - trigger events go to the collider's object and its Rigidbody's object, on each side
//        (each object once), with the other side's collider;
//      - collision events go to each side's Rigidbody object (or its collider's object when it
//        has none), with a Collision record describing the other side.
//      Every component of a receiver is called, enabled or not, each call guarded. An object,
//      component or collider destroyed (or disabled) earlier in the same dispatch is skipped.
//      Colliders that belong to the same Rigidbody do not report contacts with each other.
//
// Colliders enabled before the system exists join it when it is created. Create it after the
// Engine and destroy it before, or let Install() tie it to the engine's lifetime.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class Component;
class Engine;
class Rigidbody;
class Scene;
class SceneObject;
class Transform;
struct Collision;
struct ContactEvent;

class PhysicsSystem {
public:
    explicit PhysicsSystem(Engine& engine);
    ~PhysicsSystem();
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    // The system of the running engine; none when there is no engine or it has no system.
    static PhysicsSystem* Current();
    // The system whose engine owns this scene; none when it has none.
    static PhysicsSystem* For(const Scene& scene);
    // The engine's system, created on first use and destroyed with the engine.
    static PhysicsSystem& Install(Engine& engine);

    Engine& GetEngine() const { return _engine; }
    PhysicsWorld& World() { return _world; }
    const PhysicsWorld& World() const { return _world; }

    // One fixed step: push, world step, pull, dispatch. The fixed hook calls it.
    void Step(float dt);

    // The live collider that owns a physics object; none for unknown ids.
    Collider* Find(ObjectId id) const;
    // The same, for ids looked up mostly in rising order: `cursor` (0 to start) remembers where
    // the last one was, and an id at or just after it is found without a search.
    Collider* Find(ObjectId id, std::size_t& cursor) const;
    std::size_t ColliderCount() const { return _colliders.size(); }
    // The colliders its step's lists keep room for: those in the scene, switched on or not.
    std::size_t ColliderRoom() const { return _colliderRoom; }

    std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      std::uint32_t layerMask = PhysicsWorld::DEFAULT_RAY_MASK,
                                      bool hitTriggers = true) const;

    // A transform's world pose as the system reads and compares it.
    static Pose WorldPose(const Transform& transform);
    static void SetWorldPose(Transform& transform, const Pose& pose);

    // --- Called by the components.
    void Enable(Collider& collider);
    void Disable(Collider& collider);
    void Unregister(Collider& collider, bool fromDestructor = false);
    // The collider's shape or motion changed: rebuild its physics object.
    void Rebuild(Collider& collider);
    // Re-decides static / kinematic / dynamic for every collider on `root` and below (a Rigidbody
    // was added, destroyed or switched kinematic).
    void Reclassify(SceneObject& root);
    // A collider joined the scene, switched on or not (Collider::OnPrepare): the step's lists
    // keep room for every such collider until it is destroyed, so that one switched on in play
    // (a spare ball thrown) grows none of them. The collider holds the returned cell and gives
    // the room back with it (ReleaseRoom), whether or not the system still exists then.
    std::shared_ptr<PhysicsSystem*> KeepRoomForCollider();
    static void ReleaseRoom(const std::shared_ptr<PhysicsSystem*>& cell);

private:
    struct Entry {
        ObjectId id;
        Handle<Collider> collider;
    };
    struct Motion {
        MotionKind kind = MotionKind::Static;
        Rigidbody* body = nullptr;
        bool driven = false;
    };

    static Motion Classify(const Collider& collider);
    static void ClearLink(Collider& collider);
    void Create(Collider& collider, const Motion& motion);
    void Remove(Collider& collider);
    void Apply(Collider& collider, const Motion& motion);
    void Push();
    void Pull();
    void Pull(Collider* collider, ObjectId id, const Pose& pose);
    void RebuildPullOrder();

    Engine& _engine;
    Scene* _scene;
    int _hook = 0;
    PhysicsWorld _world;
    std::vector<Entry> _colliders; // sorted by id: creation order
    std::vector<Entry> _pullOrder; // dynamic bodies, shallowest first
    struct PullRank {
        int depth;
        size_t index; // in _colliders
    };
    std::vector<PullRank> _pullRanks; // the rebuild's working lists, kept
    std::vector<const SceneObject*> _pullOwners;
    std::vector<Transform::Watcher*> _moved;     // colliders whose transform changed since the last push
    std::vector<Collider*> _pushing;             // the push's colliders, in creation order
    std::uint64_t _layerChanges = 0;             // SceneObject::LayerChanges() at the last push
    std::vector<ContactEvent> _dispatching;      // this step's events, as dispatched
    std::unique_ptr<Collision> _record;          // the dispatch's collision record
    std::shared_ptr<PhysicsSystem*> _registered; // the scene's cell that names this system
    std::size_t _colliderRoom = 0; // colliders prepared and not yet destroyed
    std::size_t _roomKept = 0;     // what the lists have room for: grows by doubling
    bool _pullOrderDirty = true;
    bool _nestedBodies = false; // some dynamic body's object is below another's
};

} // namespace engine
