#pragma once
// Base of scene services that are looked up, never created: Instance() searches the running
// scene (remembering what it found there, in the scene's ServiceTable) and yields an optional;
// unwrapping an empty one fails.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Errors.h"
#include "engine/core/Handle.h"
#include "engine/core/ServiceTable.h"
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
        engine::Scene& scene = engine::Engine::Current().GetScene();
        auto& instance = scene.Services().template Get<SceneSingleton<T>, engine::Handle<T>>();
        if (instance == nullptr) instance = scene.template FindFirstActive<T>();
        return Optional<T>(instance.Get());
    }
};

} // namespace hoophop
