#include "engine/core/Scene.h"

#include <algorithm>
#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Errors.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SequenceRunner.h"
#include "engine/core/ServiceTable.h"

namespace engine {

Scene::Scene(Kind kind, SequenceRunner* scheduler)
    : _kind(kind), _scheduler(scheduler), _services(std::make_unique<ServiceTable>()) {
    if (!IsLive()) return;
    // Room for what a frame destroys (the queues and the flush's lists swap their room) and for
    // the first teardown's list, which grows with the scene (Adopt).
    for (auto* list : {&_destroyObjects, &_flushObjects}) list->reserve(DESTROY_ROOM);
    for (auto* list : {&_destroyComponents, &_flushComponents}) list->reserve(DESTROY_ROOM);
    _tearDowns.emplace_back();
}

bool Scene::Reachable(const Component& c) { return c.IsAlive() && c._object->_activeInHierarchy; }

Scene::~Scene() { Unload(true); }

// Every lifecycle call goes through here: one failure ends that call, never the frame.
#define HH_CALL(c, phase) Guard(&(c), #phase, [&] { (c).phase(); })

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent, bool active) {
    auto owned = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& o = *owned;
    o._activeSelf = active;
    _objects.push_back(std::move(owned));
    Changed();
    if (parent) {
        if (&parent->GetScene() != this) throw Failure("parent belongs to another scene");
        o._parent = parent;
        parent->_children.push_back(&o);
        o._transform.Touch(); // placed under the parent now
    }
    if (active && (!parent || parent->_activeInHierarchy)) BecameActive(o);
    return o;
}

void Scene::Adopt(std::unique_ptr<SceneObject> object) {
    _objects.push_back(std::move(object));
    // As the scene grows (a level's build), the first teardown's list grows with it, so that an
    // object destroyed in play lists its tree into room it has. Not while a teardown walks it.
    if (IsLive() && _tearDownDepth == 0 && _tearDowns.front().capacity() < _objects.capacity())
        _tearDowns.front().reserve(_objects.capacity());
    Changed();
}

SceneObject& Scene::CloneTree(const SceneObject& original, SceneObject* parent,
                              std::unordered_map<const EngineObject*, EngineObject*>& map) {
    auto owned = std::make_unique<SceneObject>(*this, original.Name());
    SceneObject& o = *owned;
    Adopt(std::move(owned));
    map[&original] = &o;
    o._tag = original._tag;
    o._layer = original._layer;
    o._activeSelf = original._activeSelf;
    o._transform.SetLocalPosition(original._transform.LocalPosition());
    o._transform.SetLocalRotation(original._transform.LocalRotation());
    o._transform.SetLocalScale(original._transform.LocalScale());
    if (parent) {
        o._parent = parent;
        parent->_children.push_back(&o);
        o._transform.Touch(); // placed under the parent now
    }
    for (auto& c : original._components) {
        auto copy = c->Clone();
        copy->_object = &o;
        map[c.get()] = copy.get();
        o._components.push_back(std::move(copy));
    }
    for (SceneObject* child : original._children) CloneTree(*child, &o, map);
    return o;
}

namespace {
// Re-points handles that refer into the copied tree at the copies.
class RemapVisitor final : public HandleVisitor {
public:
    explicit RemapVisitor(const std::unordered_map<const EngineObject*, EngineObject*>& map) : _map(map) {}
    void Visit(const char*, HandleBase& h) override {
        auto it = _map.find(h.Object());
        if (it != _map.end()) h.AssignObject(it->second);
    }
    using HandleVisitor::Visit;

private:
    const std::unordered_map<const EngineObject*, EngineObject*>& _map;
};

void CollectTree(SceneObject& o, std::vector<SceneObject*>& out) {
    out.push_back(&o);
    for (SceneObject* c : o.Children()) CollectTree(*c, out);
}
} // namespace

SceneObject& Scene::Instantiate(const SceneObject& original, SceneObject* parent) {
    if (parent && &parent->GetScene() != this) throw Failure("parent belongs to another scene");
    std::unordered_map<const EngineObject*, EngineObject*> map;
    SceneObject& root = CloneTree(original, parent, map);
    RemapVisitor remap(map);
    std::vector<SceneObject*> all;
    CollectTree(root, all);
    for (SceneObject* o : all)
        for (auto& c : o->_components) c->VisitFields(remap);
    if (IsLive())
        for (SceneObject* o : all)
            for (auto& c : o->_components) Prepare(*c);
    if (root._activeSelf && (!parent || parent->_activeInHierarchy)) BecameActive(root);
    return root;
}

// Made ready as it joins a live scene, switched on or not: what its first use in play would
// otherwise make (the table of its operations, room for what it holds) is made now, while the
// level is built.
void Scene::Prepare(Component& c) {
    if (_preparationHolds > 0) {
        _unprepared.emplace_back(&c, c.Life());
        return;
    }
    Guard(&c, "prepare", [&] {
        (void)c.Operations();
        c.OnPrepare();
    });
}

void Scene::ReleasePreparation() {
    if (_preparationHolds == 0 || --_preparationHolds > 0) return;
    // A preparation may build more (a pool's copies): those are prepared at once, no hold left.
    std::vector<std::pair<Component*, std::shared_ptr<LifeToken>>> waiting = std::move(_unprepared);
    _unprepared.clear();
    for (auto& [component, life] : waiting)
        if (life->alive) Prepare(*component);
}

void Scene::OnAttached(Component& c) {
    if (IsLive()) Prepare(c);
    if (IsLive() && c._object->_activeInHierarchy) {
        CreateComponent(c);
        if (c._enabled && c._object->_activeInHierarchy) {
            EnableComponent(c);
            QueueStart(c);
        }
    }
}

void Scene::CreateComponent(Component& c) {
    if (c._created) return;
    c._created = true;
    _live.push_back(&c);
    Changed();
    const unsigned phases = c.FramePhases();
    if (phases & Component::kUpdatePhase) _updating.push_back(&c);
    if (phases & Component::kLateUpdatePhase) _lateUpdating.push_back(&c);
    if (phases & Component::kFixedUpdatePhase) _fixedUpdating.push_back(&c);
    HH_CALL(c, OnCreate);
}

void Scene::EnableComponent(Component& c) {
    if (c._enabledNow || !c.IsAlive()) return;
    c._enabledNow = true;
    Changed();
    HH_CALL(c, OnEnable);
}

void Scene::DisableComponent(Component& c) {
    if (!c._enabledNow) return;
    c._enabledNow = false;
    Changed();
    HH_CALL(c, OnDisable);
}

void Scene::QueueStart(Component& c) {
    if (c._started || c._startQueued) return;
    c._startQueued = true;
    _pendingStart.push_back(&c);
}

void Scene::BecameActive(SceneObject& o) {
    o._activeInHierarchy = true;
    Changed();
    if (!IsLive()) {
        for (SceneObject* child : o._children)
            if (child->_activeSelf) BecameActive(*child);
        return;
    }
    // Index loops: a callback may add components or children while we walk.
    for (size_t i = 0; i < o._components.size(); ++i) {
        Component& c = *o._components[i];
        if (!o._activeInHierarchy) return; // a callback switched the object off again
        if (c._destroyQueued) continue;
        CreateComponent(c);
        if (c._enabled && o._activeInHierarchy) {
            EnableComponent(c);
            QueueStart(c);
        }
    }
    for (size_t i = 0; i < o._children.size(); ++i) {
        SceneObject* child = o._children[i];
        if (child->_activeSelf && !child->_activeInHierarchy && o._activeInHierarchy) BecameActive(*child);
    }
}

void Scene::BecameInactive(SceneObject& o) {
    o._activeInHierarchy = false;
    Changed();
    if (!IsLive()) {
        for (SceneObject* child : o._children)
            if (child->_activeSelf) BecameInactive(*child);
        return;
    }
    for (size_t i = 0; i < o._components.size(); ++i) {
        Component& c = *o._components[i];
        DisableComponent(c);
        if (_scheduler) _scheduler->StopTimed(c);
    }
    for (size_t i = 0; i < o._children.size(); ++i) {
        SceneObject* child = o._children[i];
        if (child->_activeSelf && child->_activeInHierarchy) BecameInactive(*child);
    }
}

void Scene::Destroy(SceneObject& object) {
    if (object._destroyQueued || !object.IsAlive()) return;
    object._destroyQueued = true;
    _destroyObjects.push_back(&object);
}

void Scene::Destroy(Component& component) {
    if (component._destroyQueued || !component.IsAlive()) return;
    component._destroyQueued = true;
    _destroyComponents.push_back(&component);
}

void Scene::ReleaseComponent(Component& c) {
    if (_scheduler) _scheduler->CancelOwner(c);
    c.MarkDead();
    _liveDirty = true;
    Changed();
}

void Scene::TearDown(SceneObject& root) {
    // Into a list kept from the last teardown (one for each teardown running inside another's
    // callbacks), with room for the whole scene: an object destroyed in play builds no list.
    if (_tearDownDepth == _tearDowns.size()) _tearDowns.emplace_back();
    std::vector<SceneObject*>& all = _tearDowns[_tearDownDepth];
    all.clear();
    all.reserve(_objects.size());
    CollectTree(root, all);
    struct Level {
        size_t& depth;
        std::vector<SceneObject*>& list;
        ~Level() {
            list.clear();
            --depth;
        }
    } level{++_tearDownDepth, all};
    // Every component hears OnDisable and OnDestroy while the whole tree is still intact.
    for (SceneObject* o : all)
        for (size_t i = 0; i < o->_components.size(); ++i) DisableComponent(*o->_components[i]);
    for (SceneObject* o : all)
        for (size_t i = 0; i < o->_components.size(); ++i) {
            Component& c = *o->_components[i];
            if (c._created && c.IsAlive()) HH_CALL(c, OnDestroy);
        }
    for (SceneObject* o : all) {
        for (auto& c : o->_components) ReleaseComponent(*c);
        o->MarkDead();
    }
    _liveDirty = true; // objects without components must be freed too
    Changed();
    if (root._parent) {
        auto& s = root._parent->_children;
        s.erase(std::remove(s.begin(), s.end(), &root), s.end());
        root._parent = nullptr;
        root._transform.Touch();
    }
}

void Scene::CompactLive() {
    if (!_liveDirty) return;
    _liveDirty = false;
    auto dead = [](Component* c) { return !c->IsAlive(); };
    std::erase_if(_live, dead);
    std::erase_if(_updating, dead);
    std::erase_if(_lateUpdating, dead);
    std::erase_if(_fixedUpdating, dead);
    std::erase_if(_pendingStart, [](Component* c) { return !c->IsAlive(); });
    // Free dead components and objects (children first is irrelevant: raw links are cleared).
    for (auto& o : _objects) {
        if (!o->IsAlive()) continue;
        std::erase_if(o->_components, [](const std::unique_ptr<Component>& c) { return !c->IsAlive(); });
    }
    std::erase_if(_objects, [](const std::unique_ptr<SceneObject>& o) { return !o->IsAlive(); });
}

void Scene::FlushDestroyed() {
    // OnDestroy may destroy more; keep going until nothing is queued.
    while (!_destroyObjects.empty() || !_destroyComponents.empty()) {
        // The queues swap room with the flush's lists: what OnDestroy queues goes to the emptied one.
        _flushComponents.swap(_destroyComponents);
        _destroyComponents.clear();
        for (Component* c : _flushComponents) {
            if (!c->IsAlive()) continue;
            DisableComponent(*c);
            if (c->_created) HH_CALL(*c, OnDestroy);
            ReleaseComponent(*c);
        }
        _flushComponents.clear();
        _flushObjects.swap(_destroyObjects);
        _destroyObjects.clear();
        for (SceneObject* o : _flushObjects)
            if (o->IsAlive()) TearDown(*o);
        _flushObjects.clear();
    }
    CompactLive();
}

void Scene::DestroyImmediate(SceneObject& object) {
    if (!object.IsAlive()) return;
    TearDown(object);
    CompactLive();
}

void Scene::Unload(bool includeSurvivors) {
    for (SceneObject* r : Roots())
        if (includeSurvivors || !r->_dontDestroyOnLoad) TearDown(*r);
    _destroyObjects.clear();
    _destroyComponents.clear();
    _liveDirty = true;
    CompactLive();
}

std::vector<SceneObject*> Scene::Roots() const {
    std::vector<SceneObject*> out;
    out.reserve(_objects.size()); // one allocation, however many roots
    for (auto& o : _objects)
        if (o->IsAlive() && !o->_parent) out.push_back(o.get());
    return out;
}

Component* Scene::FindFirstActiveOfKind(const std::string& kind) const {
    for (Component* c : _live)
        if (c->IsAlive() && c->_object->_activeInHierarchy && kind == c->TypeName()) return c;
    return nullptr;
}

SceneObject* Scene::FindRoot(const std::string& name) const {
    for (auto& o : _objects)
        if (o->IsAlive() && !o->_parent && o->Name() == name) return o.get();
    return nullptr;
}

// One per-frame call over the components that have code for it. Only those there when the walk
// starts: one created meanwhile is called from the next frame. A failure is logged and ends that
// component's call only.
template <void (Component::*Phase)()>
void Scene::RunPhase(const std::vector<Component*>& list, const char* phase) {
    for (size_t i = 0, n = list.size(); i < n; ++i) {
        Component& c = *list[i];
        if (!(c._started && c._enabled && c.IsAlive() && c._object->_activeInHierarchy)) continue;
        Guard(&c, phase, [&c] { (c.*Phase)(); });
    }
}

void Scene::RunFixedUpdate() { RunPhase<&Component::OnFixedUpdate>(_fixedUpdating, "OnFixedUpdate"); }

void Scene::RunStarts() {
    // Components created by a start run their own start in the same pass; a component that is
    // disabled or inactive by now starts once it is enabled and active again.
    // The three lists trade their storage instead of being built anew, so a frame in which
    // components only wait allocates nothing.
    // Only a change that moves the scene's version (a component created or enabled, an object
    // activated) can end a wait or queue a start: with none since the last pass, all still wait.
    if (_version == _startsLookedAt) return;
    const uint64_t before = _version;
    _startWaiting.clear();
    while (!_pendingStart.empty()) {
        _startBatch.clear();
        std::swap(_startBatch, _pendingStart);
        for (Component* c : _startBatch) {
            if (!c->IsAlive() || c->_started) continue;
            if (!c->_enabled || !c->_object->_activeInHierarchy) {
                _startWaiting.push_back(c);
                continue;
            }
            c->_started = true;
            c->_startQueued = false;
            HH_CALL(*c, OnStart);
        }
    }
    std::swap(_pendingStart, _startWaiting);
    _startBatch.clear();
    // Each list keeps as much room as the largest, so a batch in play no bigger than one before
    // (the level's build) fits whichever list it lands in.
    const size_t room = std::max({_pendingStart.capacity(), _startBatch.capacity(), _startWaiting.capacity()});
    for (auto* list : {&_pendingStart, &_startBatch, &_startWaiting})
        if (list->capacity() < room) list->reserve(room);
    // A start that changed the scene may have readied one that had been set aside: the version
    // has grown past `before` then, so the next pass looks again.
    _startsLookedAt = before;
}

void Scene::RunUpdate() { RunPhase<&Component::OnUpdate>(_updating, "OnUpdate"); }

void Scene::RunLateUpdate() { RunPhase<&Component::OnLateUpdate>(_lateUpdating, "OnLateUpdate"); }

} // namespace engine
