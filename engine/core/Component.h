#pragma once
// A component is the game's code attached to a scene object. The scene calls it: on creation,
// when enabled, before its first frame, every frame, after every frame's updates, on each fixed
// step, on contacts, when disabled and on destruction. A component on an object that is not
// active in the hierarchy runs nothing until the object is activated.
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/EngineObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Operations.h"

namespace engine {

class SceneObject;
class Transform;
class Collider;
struct Collision;
class FieldVisitor;
class Sequence;

class Component : public EngineObject {
    friend class Scene;
    friend class SceneObject;

public:
    Component() = default;
    // Copies carry the authored field values, never the lifecycle state.
    Component(const Component& other);
    ~Component() override;

    SceneObject& Object() const;
    Transform& GetTransform() const;
    const std::string& Name() const override;
    void SetName(std::string name) override;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    virtual const char* TypeName() const = 0;
    virtual std::unique_ptr<Component> Clone() const = 0;

    // The per-frame calls a kind has code for (OnUpdate, OnLateUpdate, OnFixedUpdate): the scene
    // visits a component each frame only in the phases it overrides, so the many components with
    // nothing to do per frame cost nothing. Worked out by HH_COMPONENT; a kind declared without
    // it is called in every phase.
    enum FramePhase : unsigned { kUpdatePhase = 1, kLateUpdatePhase = 2, kFixedUpdatePhase = 4 };
    virtual unsigned FramePhases() const { return kUpdatePhase | kLateUpdatePhase | kFixedUpdatePhase; }

    // Authored fields and named operations.
    virtual void VisitFields(FieldVisitor&) {}
    virtual void DescribeOperations(OperationTable&) {}
    // The operations DescribeOperations lists, described on the first use and kept for the
    // component's life (each is bound to this component; a copy describes its own).
    const OperationTable& Operations();
    // Calls a named operation; fails when the component has none of that name.
    void CallOperation(const std::string& name, const OperationArg& arg = {});

    // Timed sequences belong to this component: scaled-time waits, stopped by StopAllRoutines
    // and by deactivation of the object. Fails when the object is inactive.
    void StartRoutine(Sequence sequence);
    void StopAllRoutines();
    // Async sequences: real-time waits, not stopped by deactivation or time scale; they end
    // silently when this component is destroyed.
    void RunAsync(Sequence sequence);
    // Calls the named operation after `seconds` of scaled time (negative acts as 0).
    void Invoke(const std::string& operation, float seconds);
    void CancelInvoke();

protected:
    // Once, as the component joins a live scene (copied in with its template or added), before
    // any other call and whether or not its object is switched on: room for what it holds in
    // play is made here, so that its first use in play allocates nothing.
    virtual void OnPrepare() {}
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnFixedUpdate() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

public:
    // Contact notifications, dispatched after each physics step.
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}

private:
    SceneObject* _object = nullptr;
    bool _enabled = true;
    bool _created = false;    // OnCreate ran
    bool _enabledNow = false; // OnEnable ran and OnDisable has not since
    bool _started = false;
    bool _startQueued = false;
    bool _destroyQueued = false;
    std::unique_ptr<OperationTable> _operations;
};

namespace detail {
// The class that declares a member function, from the type of a pointer to it: `&T::OnUpdate`
// names Component's own when neither T nor a base between overrides it.
template <class M>
struct DeclaringClass;
template <class C, class R, class... A>
struct DeclaringClass<R (C::*)(A...)> {
    using type = C;
};
template <class M>
constexpr bool OverridesComponent = !std::is_same_v<typename DeclaringClass<M>::type, Component>;
} // namespace detail

} // namespace engine

// Declares a component kind: its name for content and logs, how it is copied, and which
// per-frame calls it has code for.
#define HH_COMPONENT(T)                                                                                      \
public:                                                                                                      \
    static constexpr const char* StaticTypeName() { return #T; }                                             \
    const char* TypeName() const override { return #T; }                                                     \
    std::unique_ptr<::engine::Component> Clone() const override { return std::make_unique<T>(*this); }       \
    unsigned FramePhases() const override {                                                                  \
        return (::engine::detail::OverridesComponent<decltype(&T::OnUpdate)> ? kUpdatePhase : 0u) |          \
               (::engine::detail::OverridesComponent<decltype(&T::OnLateUpdate)> ? kLateUpdatePhase : 0u) |  \
               (::engine::detail::OverridesComponent<decltype(&T::OnFixedUpdate)> ? kFixedUpdatePhase : 0u); \
    }
