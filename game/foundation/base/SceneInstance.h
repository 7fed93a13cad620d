#pragma once
// The one instance of a screen or a controller, as the running scene remembers it:
//     static constexpr SceneInstance<MenuScreen> instance{};            // in the class
//     void OnCreate() override { instance.Set(this); }                   // the instance says so
//     if (auto* menu = MenuScreen::instance.Get()) ...                   // anyone asks
// It holds nothing: it names an entry of the scene's ServiceTable, which lives and dies with the
// scene, so a new game never sees the last one's screens. It reads like a handle: none (and a
// failing dereference) when the instance is gone or no game is running.
#include <cstddef>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/ServiceTable.h"
#include "engine/loop/Engine.h"

namespace hoophop {

// Key names the entry (the class that declares it); T is what it refers to, which may be a base
// of the key (the popups remember themselves as popups).
template <class Key, class T = Key>
class SceneInstance {
public:
    constexpr SceneInstance() = default;

    T* Get() const {
        const engine::Handle<T>* entry = Entry();
        return entry ? entry->Get() : nullptr;
    }
    // Dereferencing fails as an empty handle's does.
    T* operator->() const { return &**this; }
    T& operator*() const {
        const engine::Handle<T>* entry = Entry();
        return entry ? **entry : *engine::Handle<T>();
    }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* other) const { return Get() == other; }
    template <class U>
    bool operator==(const engine::Handle<U>& other) const {
        return static_cast<const engine::EngineObject*>(Get()) == static_cast<const engine::EngineObject*>(other.Get());
    }

    // The instance remembers itself in its own scene, from its creation step.
    void Set(T* instance) const { Remembered(engine::ServiceTable::Of(*instance)) = instance; }

private:
    static engine::Handle<T>& Remembered(engine::ServiceTable& table) {
        return table.template Get<Key, engine::Handle<T>>();
    }
    static const engine::Handle<T>* Entry() {
        engine::Engine* running = engine::Engine::CurrentOrNull();
        return running ? &Remembered(running->GetScene().Services()) : nullptr;
    }
};

} // namespace hoophop
