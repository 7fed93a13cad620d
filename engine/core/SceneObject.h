#pragma once
// A node of the scene: name, tag, layer, activation, parent and ordered children, a placement,
// and the components attached to it. Owned by its scene; others refer to it through handles.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineObject.h"
#include "engine/core/Errors.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

namespace engine {

// Declared only: the templates below meet a component kind where they are used, through its own
// header, and most sources that walk the scene never touch a component themselves.
class Component;
class Scene;

class SceneObject final : public EngineObject {
    friend class Scene;

public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;

    Scene& GetScene() const { return *_scene; }
    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }

    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag);
    bool CompareTag(const std::string& tag) const { return _tag == tag; }
    int Layer() const { return _layer; }
    void SetLayer(int layer);
    // Grows with every change of any object's layer: systems that mirror layers (physics) look
    // for changed layers only after one.
    static uint64_t LayerChanges() { return s_layerChanges; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    SceneObject* Parent() const { return _parent; }
    SceneObject& Root();
    const std::vector<SceneObject*>& Children() const { return _children; }
    size_t ChildCount() const { return _children.size(); }
    SceneObject& GetChild(size_t index) const;
    // Room for this many children, so that objects parented here later (a level's balls as they
    // are thrown, a body's limbs as it falls) do not grow the list in play.
    void ReserveChildren(size_t count) { _children.reserve(count); }
    // A descendant by a path of names ("Hands/Ball"); none when there is no such object.
    SceneObject* Find(const std::string& path) const;
    int SiblingIndex() const;
    bool IsChildOf(const SceneObject& ancestor) const;
    // Re-parents under `parent` (none for a root). With worldPositionStays the world placement
    // is kept; otherwise the local placement is kept.
    void SetParent(SceneObject* parent, bool worldPositionStays = true);

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    Component& AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // Calls f(T&) for each component of kind T, in order, without building a list: per-frame
    // code walks components this way so that a frame allocates nothing.
    template <class T, class F>
    void ForEachComponent(F&& f) const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) f(*t);
    }
    // The first enabled component of kind T, or null.
    template <class T>
    T* GetEnabledComponent() const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && t->Enabled()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Pre-order over this object and its descendants, children in sibling order. The object
    // itself is always searched; includeInactive decides for the descendants.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(*this, includeInactive, out, true);
        return out;
    }
    // The same into a list the caller keeps (cleared first), so a per-frame search allocates
    // nothing once the list has grown.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        CollectInChildren<T>(*this, includeInactive, out, true);
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        auto all = GetComponentsInChildren<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->_parent)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // Keeps this root object (and its subtree) alive across scene loads.
    void DontDestroyOnLoad();
    bool SurvivesSceneLoad() const { return _dontDestroyOnLoad; }
    bool IsDestroyQueued() const { return _destroyQueued; }

private:
    Component& Attach(std::unique_ptr<Component> component);
    template <class T>
    static void CollectInChildren(const SceneObject& o, bool includeInactive, std::vector<T*>& out, bool self) {
        if (!self && !includeInactive && !o._activeInHierarchy) return;
        for (auto& c : o._components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (SceneObject* child : o._children) CollectInChildren<T>(*child, includeInactive, out, false);
    }

    Scene* _scene;
    Transform _transform;
    std::string _tag = "Untagged";
    int _layer = 0;
    // process-wide: a stamp that only grows; its readers compare it with one they kept
    static inline uint64_t s_layerChanges = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _destroyQueued = false;
    bool _dontDestroyOnLoad = false;
    SceneObject* _parent = nullptr;
    std::vector<SceneObject*> _children;
    std::vector<std::unique_ptr<Component>> _components;
};

} // namespace engine
