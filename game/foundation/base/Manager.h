#pragma once
// Base of the game's services. Manager<T>::Instance() always yields one: the remembered
// instance, else the first active one in the scene, else a new object named after the class
// with a fresh T on it (whose authored fields are then unset).
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/loop/Engine.h"

namespace hoophop {

// A new root object named `name` in the current scene, then a component from `make` attached to
// it: the same steps, in the same order, as creating the object and adding the component.
engine::Component& AddService(const std::string& name, std::unique_ptr<engine::Component> (*make)());

template <class T>
class Manager : public engine::Component {
public:
    static T& Instance() {
        if (_instance == nullptr) _instance = engine::Engine::Current().GetScene().template FindFirstActive<T>();
        if (_instance == nullptr) {
            T& created = static_cast<T&>(AddService(T::StaticTypeName(), &Make));
            if (_instance == nullptr) _instance = &created; // its creation step normally stores it
        }
        return *_instance;
    }

protected:
    // Subclasses with a creation step of their own call this first.
    void OnCreate() override { _instance = static_cast<T*>(this); }

private:
    static std::unique_ptr<engine::Component> Make() { return std::make_unique<T>(); }
    static inline engine::Handle<T> _instance;
};

} // namespace hoophop
