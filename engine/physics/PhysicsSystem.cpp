#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <array>
#include <type_traits>

#include "engine/core/Errors.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/ServiceTable.h"
#include "engine/loop/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/ContactDispatcher.h"

namespace engine {

namespace {

// A scene's system, as its services remember it. The system shares the cell: it is released
// after the scene when the engine keeps it (Install), and still clears the cell when it goes.
using SystemCell = std::shared_ptr<PhysicsSystem*>;
SystemCell& CellOf(const Scene& scene) { return scene.Services().Get<PhysicsSystem, SystemCell>(); }

int Depth(const SceneObject& o) {
    int depth = 0;
    for (const SceneObject* p = o.Parent(); p != nullptr; p = p->Parent()) {
        ++depth;
    }
    return depth;
}

} // namespace

Pose PhysicsSystem::WorldPose(const Transform& t) {
    // The same composition as Transform's world matrix (translate, rotate, scale up the chain),
    // without building 4x4 matrices: this runs for every collider on every step.
    Pose pose{t.LocalPosition(), t.LocalRotation()};
    for (const Transform* p = t.Parent(); p != nullptr; p = p->Parent()) {
        pose.position = p->LocalPosition() + p->LocalRotation() * (p->LocalScale() * pose.position);
        pose.rotation = p->LocalRotation() * pose.rotation;
    }
    return pose;
}

void PhysicsSystem::SetWorldPose(Transform& t, const Pose& pose) {
    const Transform* parent = t.Parent();
    if (parent == nullptr) {
        t.SetLocalPosition(pose.position);
        t.SetLocalRotation(pose.rotation);
        return;
    }
    const glm::vec3 scale = parent->LossyScale();
    if (scale.x == 0.0f || scale.y == 0.0f || scale.z == 0.0f) {
        t.SetPosition(pose.position); // a flattened parent: leave it to the transform's own maths
        t.SetRotation(pose.rotation);
        return;
    }
    // The inverse of WorldPose, again without 4x4 matrices (and their inverse).
    const Pose up = WorldPose(*parent);
    const glm::quat back = glm::inverse(up.rotation);
    t.SetLocalPosition((back * (pose.position - up.position)) / scale);
    t.SetLocalRotation(glm::normalize(back * pose.rotation));
}

// --- Life

PhysicsSystem::PhysicsSystem(Engine& engine)
    : _engine(engine), _scene(&engine.GetScene()), _record(std::make_unique<Collision>()) {
    _record->contacts.reserve(4); // a dispatch's record holds a contact: the first collision grows nothing
    if (For(*_scene) != nullptr) {
        throw Failure("the engine already has a physics system");
    }
    _registered = std::make_shared<PhysicsSystem*>(this);
    CellOf(*_scene) = _registered;
    _hook = engine.AddFixedHook([this](float dt) { Step(dt); });
    // Colliders enabled before the system existed join now, in creation order.
    for (Collider* c : _scene->FindAllActive<Collider>()) {
        if (c->Enabled()) {
            Guard(c, "OnEnable", [&] { Enable(*c); });
        }
    }
}

PhysicsSystem::~PhysicsSystem() {
    // The engine may be tearing down (Install): only its hook list is touched, never its scene.
    _engine.RemoveHook(_hook);
    for (Entry& e : _colliders) {
        if (Collider* c = e.collider.Get()) {
            if (Rigidbody* body = c->_link.body.Get()) {
                body->_link.collider = nullptr;
            }
            c->_link.watcher.Unwatch();
            ClearLink(*c);
        }
    }
    _colliders.clear();
    *_registered = nullptr;
}

PhysicsSystem* PhysicsSystem::Current() {
    Engine* engine = Engine::CurrentOrNull();
    if (engine == nullptr) {
        return nullptr;
    }
    return For(engine->GetScene());
}

PhysicsSystem* PhysicsSystem::For(const Scene& scene) {
    const SystemCell& cell = CellOf(scene);
    return cell ? *cell : nullptr;
}

PhysicsSystem& PhysicsSystem::Install(Engine& engine) {
    if (PhysicsSystem* existing = For(engine.GetScene())) {
        return *existing;
    }
    auto system = std::make_shared<PhysicsSystem>(engine);
    // Kept things are released after the scene is gone, so every collider has left by then.
    engine.KeepAlive(system);
    return *system;
}

void PhysicsSystem::ClearLink(Collider& c) {
    Collider::Link& l = c._link;
    l.system = nullptr;
    l.id = NO_OBJECT;
    l.enabled = false;
    l.motion = MotionKind::Static;
    l.driven = false;
    l.body = nullptr;
}

// --- Registration

PhysicsSystem::Motion PhysicsSystem::Classify(const Collider& c) {
    Motion m;
    m.body = c.AttachedRigidbody();
    if (m.body == nullptr) {
        return m;
    }
    m.driven = &m.body->Object() == &c.Object() && m.body->DrivenCollider() == &c;
    m.kind = m.driven && !m.body->IsKinematic() ? MotionKind::Dynamic : MotionKind::Kinematic;
    return m;
}

Collider* PhysicsSystem::Find(ObjectId id, std::size_t& cursor) const {
    for (std::size_t i = cursor; i < _colliders.size() && i < cursor + 2; ++i) {
        if (_colliders[i].id == id) {
            cursor = i;
            return _colliders[i].collider.Get();
        }
    }
    auto it = std::lower_bound(_colliders.begin(), _colliders.end(), id,
                               [](const Entry& e, ObjectId key) { return e.id < key; });
    cursor = static_cast<std::size_t>(it - _colliders.begin());
    return it != _colliders.end() && it->id == id ? it->collider.Get() : nullptr;
}

Collider* PhysicsSystem::Find(ObjectId id) const {
    auto it = std::lower_bound(_colliders.begin(), _colliders.end(), id,
                               [](const Entry& e, ObjectId key) { return e.id < key; });
    return it != _colliders.end() && it->id == id ? it->collider.Get() : nullptr;
}

void PhysicsSystem::Create(Collider& c, const Motion& m) {
    SceneObject& o = c.Object();
    const Transform& t = o.GetTransform();
    const glm::vec3 scale = t.LossyScale();
    const Pose pose = WorldPose(t);
    ObjectDesc d;
    d.shape = c.ScaledShape(scale);
    d.motion = m.kind;
    d.isTrigger = c._isTrigger;
    d.layer = o.Layer();
    d.position = pose.position;
    d.rotation = pose.rotation;
    d.friction = c._friction;
    d.restitution = c._restitution;
    d.userTag = c.InstanceId();
    if (m.driven) {
        const Rigidbody& b = *m.body;
        d.mass = b._mass;
        d.useGravity = b._useGravity;
        d.linearDamping = b._drag;
        d.angularDamping = b._angularDrag;
        d.continuous = b._continuous;
    }
    const ObjectId id = _world.Add(d);
    // Ids only grow, so appending keeps the list sorted.
    _colliders.push_back({id, Handle<Collider>(&c)});

    Collider::Link& l = c._link;
    l.system = this;
    l.id = id;
    l.enabled = true;
    l.motion = m.kind;
    l.driven = m.driven;
    l.body = m.body;
    l.layer = d.layer;
    l.scale = scale;
    l.syncedPosition = d.position;
    l.syncedRotation = d.rotation;
    l.syncedVersion = 0;
    l.watcher.Watch(o.GetTransform(), c, _moved);
    if (m.driven) {
        Rigidbody::Link& bl = m.body->_link;
        bl.collider = &c;
        if (m.kind == MotionKind::Dynamic) {
            if (bl.hasPendingVelocity) {
                _world.SetLinearVelocity(id, bl.pendingVelocity);
            }
            if (bl.hasPendingAngular) {
                _world.SetAngularVelocity(id, bl.pendingAngular);
            }
        }
        bl.hasPendingVelocity = false;
        bl.hasPendingAngular = false;
    }
    if (m.kind == MotionKind::Dynamic) {
        _pullOrderDirty = true;
    }
}

void PhysicsSystem::Remove(Collider& c) {
    Collider::Link& l = c._link;
    if (l.id == NO_OBJECT) {
        return;
    }
    _world.Remove(l.id);
    l.watcher.Unwatch();
    auto it = std::lower_bound(_colliders.begin(), _colliders.end(), l.id,
                               [](const Entry& e, ObjectId key) { return e.id < key; });
    if (it != _colliders.end() && it->id == l.id) {
        _colliders.erase(it);
    }
    if (Rigidbody* body = l.body.Get()) {
        if (body->_link.collider.Get() == &c) {
            body->_link.collider = nullptr;
        }
    }
    if (l.motion == MotionKind::Dynamic) {
        _pullOrderDirty = true;
    }
    l.id = NO_OBJECT;
    l.enabled = false;
    l.motion = MotionKind::Static;
    l.driven = false;
    l.body = nullptr;
}

void PhysicsSystem::Enable(Collider& c) {
    if (&c.Object().GetScene() != _scene) {
        return;
    }
    Collider::Link& l = c._link;
    l.system = this;
    const Motion m = Classify(c);
    if (l.id != NO_OBJECT) {
        const Transform& t = c.GetTransform();
        const bool same =
            m.kind == l.motion && m.body == l.body.Get() && m.driven == l.driven && t.LossyScale() == l.scale;
        // A kinematic object would travel from where it was disabled to where it is now (and
        // sweep every trigger on the way), so it starts afresh, like one whose kind or scale
        // changed meanwhile.
        if (same && m.kind != MotionKind::Kinematic) {
            const int layer = c.Object().Layer();
            if (layer != l.layer) {
                _world.SetLayer(l.id, layer);
                l.layer = layer;
            }
            const Pose pose = WorldPose(t);
            l.syncedPosition = pose.position;
            l.syncedRotation = pose.rotation;
            l.syncedVersion = 0;
            _world.SetPose(l.id, pose.position, pose.rotation);
            _world.SetEnabled(l.id, true);
            l.enabled = true;
            if (m.driven) {
                m.body->_link.collider = &c;
            }
            return;
        }
        Remove(c);
    }
    Create(c, m);
}

void PhysicsSystem::Disable(Collider& c) {
    Collider::Link& l = c._link;
    if (l.id != NO_OBJECT && l.enabled) {
        _world.SetEnabled(l.id, false);
        l.enabled = false;
    }
}

std::shared_ptr<PhysicsSystem*> PhysicsSystem::KeepRoomForCollider() {
    if (++_colliderRoom > _roomKept) {
        // Doubling, as the lists would grow by themselves: a level's build reserves a few times.
        _roomKept = std::max(_colliderRoom, _roomKept * 2);
        _colliders.reserve(_roomKept);
        _pullOrder.reserve(_roomKept);
        _pullRanks.reserve(_roomKept);
        _pullOwners.reserve(_roomKept);
        _moved.reserve(_roomKept);
        _pushing.reserve(_roomKept);
        _world.KeepRoomForObjects(_roomKept);
    }
    return _registered;
}

void PhysicsSystem::ReleaseRoom(const std::shared_ptr<PhysicsSystem*>& cell) {
    if (cell && *cell && (*cell)->_colliderRoom > 0) --(*cell)->_colliderRoom;
}

void PhysicsSystem::Unregister(Collider& c, bool fromDestructor) {
    Rigidbody* body = c._link.driven ? c._link.body.Get() : nullptr;
    Remove(c);
    ClearLink(c);
    // The next collider on the body's object becomes its physics object. A destructor runs
    // while the scene tears its objects down: nothing may be looked up then.
    if (!fromDestructor && body != nullptr && !body->_link.gone) {
        Reclassify(body->Object());
    }
}

void PhysicsSystem::Rebuild(Collider& c) {
    Collider::Link& l = c._link;
    if (l.id == NO_OBJECT) {
        return;
    }
    const bool wasEnabled = l.enabled;
    const bool wasDynamic = l.motion == MotionKind::Dynamic;
    const glm::vec3 velocity = wasDynamic ? _world.LinearVelocity(l.id) : glm::vec3(0.0f);
    const glm::vec3 spin = wasDynamic ? _world.AngularVelocity(l.id) : glm::vec3(0.0f);
    Remove(c);
    if (!wasEnabled) {
        return; // made again on its next enable
    }
    const Motion m = Classify(c);
    Create(c, m);
    if (wasDynamic && m.kind == MotionKind::Dynamic) {
        _world.SetLinearVelocity(l.id, velocity);
        _world.SetAngularVelocity(l.id, spin);
    }
}

void PhysicsSystem::Apply(Collider& c, const Motion& m) {
    Collider::Link& l = c._link;
    if (l.id == NO_OBJECT) {
        return; // takes its kind on its next enable
    }
    if (m.kind == l.motion && m.body == l.body.Get() && m.driven == l.driven) {
        return;
    }
    if (m.driven && l.driven && m.body == l.body.Get() && m.kind != MotionKind::Static &&
        l.motion != MotionKind::Static) {
        // Kinematic <-> dynamic on the same body: the world switches it in place and keeps the
        // velocity it derived from the last moves.
        if (m.kind == MotionKind::Dynamic) {
            _world.SetMass(l.id, m.body->_mass);
        }
        _world.SetKinematic(l.id, m.kind == MotionKind::Kinematic);
        l.motion = m.kind;
        _pullOrderDirty = true;
        return;
    }
    Rebuild(c);
}

void PhysicsSystem::Reclassify(SceneObject& root) {
    // Walked in place, switched-off objects included, in the order a list of them would have:
    // a body made or switched to dynamic in play (a thrown ball, a falling limb) builds nothing.
    root.ForEachComponent<Collider>([this](Collider& c) {
        if (c.IsAlive() && !c._link.destroyed && c._link.system == this) {
            Apply(c, Classify(c));
        }
    });
    for (size_t i = 0; i < root.ChildCount(); ++i) {
        Reclassify(root.GetChild(i));
    }
}

// --- Stepping

void PhysicsSystem::Step(float dt) {
    Push();
    _world.Step(dt);
    Pull();
    // A copy: callbacks may add or remove colliders, and the world's list is only valid until
    // its next step. The copy's storage is kept from step to step, with the world's room for
    // them, so a busier step than any before still allocates nothing here.
    if (_dispatching.capacity() < _world.Events().capacity()) _dispatching.reserve(_world.Events().capacity());
    _dispatching.assign(_world.Events().begin(), _world.Events().end());
    ContactDispatcher(*this, *_record).Dispatch(_dispatching);
}

void PhysicsSystem::Push() {
    _pushing.clear();
    const std::uint64_t layerChanges = SceneObject::LayerChanges();
    if (layerChanges != _layerChanges) {
        // Some object's layer changed: every collider is looked at.
        _layerChanges = layerChanges;
        for (Entry& e : _colliders) {
            Collider* c = e.collider.Get();
            if (c != nullptr && c->_link.enabled) {
                _pushing.push_back(c);
            }
        }
    } else {
        // Otherwise only the colliders whose placement chain changed, in creation order as
        // always: a static collider's box is refreshed in the broadphase as it is sent.
        for (Transform::Watcher* w : _moved) {
            auto* c = static_cast<Collider*>(w->Watched());
            if (c->_link.enabled && c->GetTransform().ChainVersion() != c->_link.syncedVersion) {
                _pushing.push_back(c);
            }
        }
        if (_pushing.size() > 1) {
            std::sort(_pushing.begin(), _pushing.end(),
                      [](const Collider* a, const Collider* b) { return a->_link.id < b->_link.id; });
        }
    }
    for (Transform::Watcher* w : _moved) {
        w->Drained();
    }
    _moved.clear();
    for (Collider* c : _pushing) {
        Collider::Link& l = c->_link;
        const SceneObject& o = c->Object();
        if (o.Layer() != l.layer) {
            _world.SetLayer(l.id, o.Layer());
            l.layer = o.Layer();
        }
        // Nothing in its placement chain changed since the last exchange: nothing to send.
        const uint64_t version = o.GetTransform().ChainVersion();
        if (version == l.syncedVersion) {
            continue;
        }
        const Pose pose = WorldPose(o.GetTransform());
        // Only what moved since the last exchange is sent. A kinematic body left where it is
        // keeps its motion state, from which the world derives a velocity of zero.
        if (pose.position != l.syncedPosition || pose.rotation != l.syncedRotation) {
            _world.SetPose(l.id, pose.position, pose.rotation);
            l.syncedPosition = pose.position;
            l.syncedRotation = pose.rotation;
        }
        l.syncedVersion = version;
    }
}

void PhysicsSystem::RebuildPullOrder() {
    _pullOrderDirty = false;
    // Into lists kept from the last rebuild, and sorted in place (a stable sort takes a buffer
    // of its own each time): a ball thrown in play allocates nothing here once they have grown.
    std::vector<PullRank>& order = _pullRanks;
    order.clear();
    for (size_t i = 0; i < _colliders.size(); ++i) {
        const Collider* c = _colliders[i].collider.Get();
        if (c != nullptr && c->_link.motion == MotionKind::Dynamic) {
            order.push_back({Depth(c->Object()), i});
        }
    }
    // Parents before children: writing a parent's pose moves its children's transforms; equal
    // depths keep the order they were added in.
    std::sort(order.begin(), order.end(), [](const PullRank& l, const PullRank& r) {
        return l.depth != r.depth ? l.depth < r.depth : l.index < r.index;
    });
    _pullOrder.clear();
    std::vector<const SceneObject*>& owners = _pullOwners;
    owners.clear();
    for (const PullRank& rank : order) {
        const Entry& entry = _colliders[rank.index];
        _pullOrder.push_back(entry);
        owners.push_back(&entry.collider.Get()->Object());
    }
    // Whether any body rides on another: only then does the order of the pulls matter.
    std::sort(owners.begin(), owners.end());
    _nestedBodies = std::any_of(owners.begin(), owners.end(), [&](const SceneObject* o) {
        for (const SceneObject* p = o->Parent(); p != nullptr; p = p->Parent()) {
            if (std::binary_search(owners.begin(), owners.end(), p)) {
                return true;
            }
        }
        return false;
    });
}

void PhysicsSystem::Pull() {
    if (_pullOrderDirty) {
        RebuildPullOrder();
    }
    if (_nestedBodies) {
        for (const Entry& e : _pullOrder) {
            Pull(e.collider.Get(), e.id, _world.GetPose(e.id));
        }
        return;
    }
    // No body rides on another: only the bodies the step moved are looked at, in any order.
    std::size_t cursor = 0;
    for (const PhysicsWorld::MovedBody& m : _world.Moved()) {
        Pull(Find(m.id, cursor), m.id, m.pose);
    }
}

void PhysicsSystem::Pull(Collider* c, ObjectId id, const Pose& pose) {
    if (c == nullptr || c->_link.id != id || !c->_link.enabled || c->_link.motion != MotionKind::Dynamic) {
        return;
    }
    Collider::Link& l = c->_link;
    if (pose.position == l.syncedPosition && pose.rotation == l.syncedRotation) {
        return; // resting exactly
    }
    Transform& t = c->GetTransform();
    SetWorldPose(t, pose);
    // Read back what the transform holds, so the next push sees no move by code.
    const Pose held = WorldPose(t);
    l.syncedPosition = held.position;
    l.syncedRotation = held.rotation;
    l.syncedVersion = t.ChainVersion();
}

// --- Queries

std::optional<RaycastHit> PhysicsSystem::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                 std::uint32_t layerMask, bool hitTriggers) const {
    const std::optional<RayHit> hit = _world.Raycast(origin, direction, maxDistance, layerMask, hitTriggers);
    if (!hit) {
        return std::nullopt;
    }
    Collider* c = Find(hit->id);
    if (c == nullptr) {
        return std::nullopt;
    }
    RaycastHit out;
    out.collider = c;
    out.point = hit->point;
    out.normal = hit->normal;
    out.distance = hit->distance;
    return out;
}

} // namespace engine
