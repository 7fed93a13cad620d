#pragma once
// The scene owns every scene object and runs the lifecycle of their components. A live scene
// calls components; a template scene only holds authored trees that are copied into a live one.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/InterfaceChanges.h"

namespace engine {

class Component;
class EngineObject;
struct LifeToken;
class SceneObject;
class SequenceRunner;
class ServiceTable;

class Scene {
    friend class SceneObject;
    friend class Component;

public:
    enum class Kind { Live, Templates };
    explicit Scene(Kind kind = Kind::Live, SequenceRunner* scheduler = nullptr);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    bool IsLive() const { return _kind == Kind::Live; }
    // Grows whenever what a lookup over the scene could find changes: a component attached,
    // created, destroyed, enabled or disabled, an object activated or deactivated, re-tagged or
    // re-parented. Unique across scenes, so a cached answer keyed on it never matches another
    // scene. Lookups asked every frame (the main camera) keep their answer until it moves.
    uint64_t Version() const { return _version; }
    // Runs the sequences and delayed calls of the scene's components; none in a template scene.
    SequenceRunner* GetScheduler() const { return _scheduler; }
    // What the scene remembers about its services (ServiceTable.h). A lookup's cached answer is
    // kept there too, so a const scene hands out the table as well.
    ServiceTable& Services() const { return *_services; }

    // A new object, active unless told otherwise, as a root or under a parent (local placement
    // at the origin of the parent).
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr, bool active = true);
    // Copies a tree (from any scene) with its components and field values under `parent`,
    // keeping the template's local placement; references inside the tree point into the copy.
    SceneObject& Instantiate(const SceneObject& original, SceneObject* parent = nullptr);

    // A file built into a live scene reads its components' fields after it has made them all
    // (references may point anywhere in it): while held, a component joining the scene waits to
    // be prepared (Component::OnPrepare) until the last hold is released, when those still there
    // are prepared in the order they joined, with their authored fields.
    void HoldPreparation() { ++_preparationHolds; }
    void ReleasePreparation();

    // Destruction happens at the end of the frame (FlushDestroyed); until then the object
    // stays valid and compares unequal to none.
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    // Immediate destruction, for shutdown and tools.
    void DestroyImmediate(SceneObject& object);

    std::vector<SceneObject*> Roots() const;
    size_t ObjectCount() const { return _objects.size(); }
    // The first component of kind T on an active object, in creation order.
    template <class T>
    T* FindFirstActive() const {
        for (Component* c : _live) {
            if (!Reachable(*c)) continue;
            if (auto* t = dynamic_cast<T*>(c)) return t;
        }
        return nullptr;
    }
    // Calls f(T&) for each live component of kind T on an active object, in creation order,
    // without building a list (for lookups made every frame).
    template <class T, class F>
    void ForEachActive(F&& f) const {
        for (Component* c : _live)
            if (Reachable(*c))
                if (auto* t = dynamic_cast<T*>(c)) f(*t);
    }
    template <class T>
    std::vector<T*> FindAllActive() const {
        std::vector<T*> out;
        for (Component* c : _live)
            if (Reachable(*c))
                if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    }
    // The first component of the kind content names ("SoundManager") on an active object.
    Component* FindFirstActiveOfKind(const std::string& kind) const;
    // A root object by name; none when absent.
    SceneObject* FindRoot(const std::string& name) const;

    // Frame phases, called by the engine's frame loop.
    void RunFixedUpdate();
    void RunStarts();
    void RunUpdate();
    void RunLateUpdate();
    void FlushDestroyed();
    // Destroys every object that is not marked to survive scene loads, immediately.
    void Unload(bool includeSurvivors = false);

private:
    // What the lookups above may find: a live component on an active object. Defined with the
    // scene, so this header needs only a declaration of SceneObject.
    static bool Reachable(const Component& c);
    void OnAttached(Component& c);
    void Prepare(Component& c);
    void BecameActive(SceneObject& o);
    void BecameInactive(SceneObject& o);
    void CreateComponent(Component& c);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void QueueStart(Component& c);
    void TearDown(SceneObject& o);
    void ReleaseComponent(Component& c);
    void CompactLive();
    template <void (Component::*Phase)()>
    static void RunPhase(const std::vector<Component*>& list, const char* phase);
    SceneObject& CloneTree(const SceneObject& original, SceneObject* parent,
                           std::unordered_map<const EngineObject*, EngineObject*>& map);
    void Adopt(std::unique_ptr<SceneObject> object);
    // A change to what the scene holds or how it hangs together: the scene's version grows, and
    // so does the interface's hierarchy stamp (the canvas lays out anew).
    void Changed() {
        _version = ++s_versions;
        InterfaceChanges::HierarchyChanged();
    }

    Kind _kind;
    SequenceRunner* _scheduler;
    // Before the objects, so it outlives them: a component leaving the table on its way out
    // finds it there.
    std::unique_ptr<ServiceTable> _services;
    std::vector<std::unique_ptr<SceneObject>> _objects;
    std::vector<Component*> _live; // created components, in creation order
    // The created components with code for each per-frame call, in creation order.
    std::vector<Component*> _updating, _lateUpdating, _fixedUpdating;
    std::vector<Component*> _pendingStart;
    std::vector<Component*> _startBatch, _startWaiting; // RunStarts' working lists
    uint64_t _startsLookedAt = 0;                       // the version RunStarts last found all waiting at
    static constexpr size_t DESTROY_ROOM = 64;
    std::vector<SceneObject*> _destroyObjects, _flushObjects;
    std::deque<std::vector<SceneObject*>> _tearDowns; // TearDown's lists, one per nesting
    int _preparationHolds = 0;
    std::vector<std::pair<Component*, std::shared_ptr<LifeToken>>> _unprepared; // waiting for the release
    size_t _tearDownDepth = 0;
    std::vector<Component*> _destroyComponents, _flushComponents;
    bool _liveDirty = false;
    // process-wide: a stamp that only grows; its readers compare it with one they kept
    static inline uint64_t s_versions = 0;
    uint64_t _version = ++s_versions;
};

} // namespace engine
