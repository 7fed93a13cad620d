#pragma once
// Base of the game's services. Manager<T>::Instance() always yields one: the remembered
// instance, else the first active one in the scene, else a new object named after the class
// with a fresh T on it (whose authored fields are then unset).
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/loop/Engine.h"

namespace hoophop {

template <class T>
class Manager : public engine::Component {
public:
    static T& Instance() {
        if (_instance == nullptr) _instance = engine::Engine::Current().GetScene().template FindFirstActive<T>();
        if (_instance == nullptr) {
            auto& object = engine::Engine::Current().GetScene().CreateObject(T::StaticTypeName());
            T& created = object.template AddComponent<T>();
            if (_instance == nullptr) _instance = &created; // its creation step normally stores it
        }
        return *_instance;
    }

protected:
    // Subclasses with a creation step of their own call this first.
    void OnCreate() override { _instance = static_cast<T*>(this); }

private:
    static inline engine::Handle<T> _instance;
};

} // namespace hoophop
