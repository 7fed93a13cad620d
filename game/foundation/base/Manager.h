#pragma once
// Base of the game's services. Manager<T>::Instance() always yields one: the instance the
// running scene remembers, else the first active one in the scene, else a new object named
// after the class with a fresh T on it (whose authored fields are then unset). The scene keeps
// the remembered instance (ServiceTable), so a new game finds none from the last.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/ServiceTable.h"
#include "engine/loop/Engine.h"

namespace hoophop {

// A new root object named `name` in the current scene, then a component from `make` attached to
// it: the same steps, in the same order, as creating the object and adding the component.
engine::Component& AddService(const std::string& name, std::unique_ptr<engine::Component> (*make)());

template <class T>
class Manager : public engine::Component {
public:
    static T& Instance() {
        engine::Scene& scene = engine::Engine::Current().GetScene();
        engine::Handle<T>& instance = Remembered(scene.Services());
        if (instance == nullptr) instance = scene.template FindFirstActive<T>();
        if (instance == nullptr) {
            T& created = static_cast<T&>(AddService(T::StaticTypeName(), &Make));
            if (instance == nullptr) instance = &created; // its creation step normally stores it
        }
        return *instance;
    }

protected:
    // Subclasses with a creation step of their own call this first.
    void OnCreate() override { Remembered(engine::ServiceTable::Of(*this)) = static_cast<T*>(this); }

private:
    static engine::Handle<T>& Remembered(engine::ServiceTable& table) {
        return table.template Get<Manager<T>, engine::Handle<T>>();
    }
    static std::unique_ptr<engine::Component> Make() { return std::make_unique<T>(); }
};

} // namespace hoophop
