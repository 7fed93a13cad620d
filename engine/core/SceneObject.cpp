/*
 * Keeps a scene tree node consistent as its tag, layer, activation, parent and components change.
 * Edits that scene lookups could notice go through the scene's Changed, which moves its version;
 * layers have a separate process-wide stamp. Effective activation is only computed and compared
 * here: the transition itself is handed to the scene through BecameActive or BecameInactive.
 * Attaching a component likewise ends in the scene, which takes over its lifecycle.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace engine {

template <>
const std::type_info& Handle<SceneObject>::TargetType() const {
    return typeid(SceneObject);
}
template <>
bool Handle<SceneObject>::Accepts(const EngineObject* object) const {
    return object == nullptr || dynamic_cast<const SceneObject*>(object) != nullptr;
}
// An object of another kind is assigned as null instead of raising an error; Accepts gives the
// same verdict beforehand.
template <>
void Handle<SceneObject>::AssignObject(EngineObject* object) {
    Set(object ? dynamic_cast<SceneObject*>(object) : nullptr);
}

SceneObject::SceneObject(Scene& scene, std::string name) : _scene(&scene), _transform(*this) {
    SetName(std::move(name));
}

SceneObject::~SceneObject() { MarkDead(); }

void SceneObject::SetTag(std::string tag) {
    _tag = std::move(tag);
    _scene->Changed();
}

// A bad layer throws before anything is modified, and setting the current layer again leaves the
// stamp alone.
void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) throw Failure("layer " + std::to_string(layer) + " is outside 0..31");
    if (layer != _layer) ++s_layerChanges;
    _layer = layer;
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _scene->Changed(); // even under an inactive parent: the interface reads activeSelf
    bool was = _activeInHierarchy;
    _activeSelf = active;
    bool now = active && (!_parent || _parent->_activeInHierarchy);
    // Under an inactive parent both values are false, so only the object's own flag changes and
    // the scene is not told.
    if (was == now) return;
    if (now) _scene->BecameActive(*this);
    else _scene->BecameInactive(*this);
}

SceneObject& SceneObject::Root() {
    SceneObject* o = this;
    while (o->_parent) o = o->_parent;
    return *o;
}

SceneObject& SceneObject::GetChild(size_t index) const {
    if (index >= _children.size()) throw IndexOutOfRange(index, _children.size());
    return *_children[index];
}

// "Hands/Ball" finds the slash at 5, matches "Hands", then restarts at 6 for "Ball". Inactive
// children match too. The first sibling with a matching name is taken without backtracking, so a
// later twin is not searched.
SceneObject* SceneObject::Find(const std::string& path) const {
    const SceneObject* at = this;
    size_t start = 0;
    while (at && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const SceneObject* next = nullptr;
        for (SceneObject* c : at->_children)
            if (c->Name() == part) {
                next = c;
                break;
            }
        at = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<SceneObject*>(at);
}

int SceneObject::SiblingIndex() const {
    if (!_parent) return 0;
    auto& s = _parent->_children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

// An object counts as its own child, which is how SetParent also refuses to parent an object to
// itself.
bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* o = this; o; o = o->_parent)
        if (o == &ancestor) return true;
    return false;
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    if (parent && parent->IsChildOf(*this)) throw Failure("cannot parent '" + Name() + "' under its own descendant");
    if (parent && parent->_scene != _scene)
        throw Failure("cannot parent '" + Name() + "' under an object of another scene");
    // Read before the links change, because afterwards the new parent would determine these
    // values.
    glm::vec3 worldPos = _transform.Position();
    glm::quat worldRot = _transform.Rotation();
    glm::vec3 worldScale = _transform.LossyScale();
    if (_parent) {
        auto& s = _parent->_children;
        s.erase(std::remove(s.begin(), s.end(), this), s.end());
    }
    _parent = parent;
    if (parent) parent->_children.push_back(this);
    _scene->Changed();
    _transform.Touch(); // the world placement may have changed without a local change
    if (worldPositionStays) {
        _transform.SetPosition(worldPos);
        _transform.SetRotation(worldRot);
        glm::vec3 ps = parent ? parent->_transform.LossyScale() : glm::vec3(1.0f);
        // World scale 2 under a parent of scale 4 gives local 0.5; the floor avoids dividing by a
        // zero parent scale.
        _transform.SetLocalScale(worldScale / glm::max(ps, glm::vec3(1e-12f)));
    }
    // Done last, so the scene reacts with the new parent and placement already in place.
    bool now = _activeSelf && (!_parent || _parent->_activeInHierarchy);
    if (now != _activeInHierarchy) {
        if (now) _scene->BecameActive(*this);
        else _scene->BecameInactive(*this);
    }
}

// The flag stays on whichever object is the root now; later re-parenting does not move it.
void SceneObject::DontDestroyOnLoad() { Root()._dontDestroyOnLoad = true; }

Component& SceneObject::AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

Component& SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c._object = this;
    _scene->Changed();
    _components.push_back(std::move(component));
    // The component is already owned and linked to its object when the scene receives it.
    _scene->OnAttached(c);
    return c;
}

} // namespace engine
