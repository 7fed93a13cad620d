#pragma once
// Base of scene services that are looked up, never created: Instance() searches the scene and
// yields an optional; unwrapping an empty one fails.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Errors.h"
#include "engine/core/Handle.h"
#include "engine/loop/Engine.h"

namespace hoophop {

template <class T>
class Optional {
public:
    Optional() = default;
    explicit Optional(T* value) : _value(value) {}
    bool HasValue() const { return _value != nullptr; }
    T& Unwrap() const {
        if (_value == nullptr)
            throw engine::EmptyOptional(std::string("there is no ") + T::StaticTypeName() + " in the scene");
        return *_value;
    }

private:
    engine::Handle<T> _value;
};

template <class T>
class SceneSingleton : public engine::Component {
public:
    static Optional<T> Instance() {
        if (_instance == nullptr) _instance = engine::Engine::Current().GetScene().template FindFirstActive<T>();
        return Optional<T>(_instance.Get());
    }

private:
    static inline engine::Handle<T> _instance;
};

} // namespace hoophop
