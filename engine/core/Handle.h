#pragma once
// A reference to an engine object that knows when its target is gone. A destroyed target (or
// none at all) compares equal to nullptr; dereferencing it fails with MissingReference.
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/EngineObject.h"
#include "engine/core/Errors.h"

namespace engine {

std::string PrettyTypeName(const std::type_info& type);

// The untyped part, so field visitors and the template copier can work on any handle.
class HandleBase {
public:
    EngineObject* Object() const { return (_life && _life->alive) ? _object : nullptr; }
    // Whether the handle was ever pointed at something (alive or not).
    bool WasAssigned() const { return _life != nullptr; }
    // The kind the handle is declared for; Accepts tells whether an object fits it.
    virtual const std::type_info& TargetType() const = 0;
    virtual bool Accepts(const EngineObject* object) const = 0;
    // Points the handle at an object of its kind, or at none (an object of another kind gives none).
    virtual void AssignObject(EngineObject* object) = 0;

protected:
    HandleBase() = default;
    HandleBase(const HandleBase&) = default;
    HandleBase& operator=(const HandleBase&) = default;
    ~HandleBase() = default;

    EngineObject* _object = nullptr;
    std::shared_ptr<LifeToken> _life;
};

template <class T>
class Handle final : public HandleBase {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) { Set(target); }
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other) { Set(other.Get()); }

    T* Get() const { return _life && _life->alive ? _typed : nullptr; }
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }
    explicit operator bool() const { return Get() != nullptr; }

    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    template <class U>
    bool operator==(const Handle<U>& other) const {
        return static_cast<const EngineObject*>(Get()) == static_cast<const EngineObject*>(other.Get());
    }
    bool operator==(const T* other) const { return Get() == other; }

    // Downcast to a more derived kind; none when the target is not one.
    template <class U>
    Handle<U> As() const {
        return Handle<U>(dynamic_cast<U*>(Get()));
    }

    const std::type_info& TargetType() const override { return typeid(T); }
    bool Accepts(const EngineObject* object) const override {
        return object == nullptr || dynamic_cast<const T*>(object) != nullptr;
    }
    void AssignObject(EngineObject* object) override { Set(object ? dynamic_cast<T*>(object) : nullptr); }

private:
    void Set(T* target) {
        static_assert(std::is_base_of_v<EngineObject, T>, "handles refer to engine objects");
        _typed = target;
        _object = target;
        _life = target ? target->Life() : nullptr;
    }
    T& Checked() const {
        T* p = Get();
        if (!p) {
            throw MissingReference(
                WasAssigned() ? "the " + PrettyTypeName(TargetType()) + " has been destroyed but is still referenced"
                              : "a reference to a " + PrettyTypeName(TargetType()) + " has not been assigned");
        }
        return *p;
    }

    T* _typed = nullptr;
};

// A handle to a scene object is held by most components, and the three checks above are all that
// need the whole SceneObject: they are defined once, beside it (SceneObject.cpp), so a header can
// hold a Handle<SceneObject> over a declaration and leave SceneObject.h to the sources that use
// the object itself.
class SceneObject;
template <>
const std::type_info& Handle<SceneObject>::TargetType() const;
template <>
bool Handle<SceneObject>::Accepts(const EngineObject* object) const;
template <>
void Handle<SceneObject>::AssignObject(EngineObject* object);

} // namespace engine
