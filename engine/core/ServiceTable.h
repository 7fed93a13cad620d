#pragma once
// What a scene remembers about its own services, by type: the handle a game service keeps to
// itself, the list of enabled canvases, the main camera found last. Each entry is made empty on
// first use and lives as long as the scene, so a second scene (or a second game in the same
// process) starts from nothing, and nothing one scene remembers reaches another.
//
// An entry is named by a key type and holds a value type (by default a handle to the key):
//     scene.Services().Get<PopupManager>()            // Handle<PopupManager>
//     scene.Services().Get<SettingsPopup, Handle<UiPopup>>()
//     scene.Services().Get<MainCameraMemo, MainCameraMemo>()
// Two entries with the same key and different value types are different entries.
//
// Entries and the table's own nodes come from a pool of the table's: a service first looked up
// in play (the victory screen remembering itself at the win) takes its entry from room the
// scene's first lookups carved, not from the C allocator.
#include <memory>
#include <new>

#include "engine/core/BlockPool.h"
#include "engine/core/Handle.h"

namespace engine {

class Component;

class ServiceTable {
public:
    // The table of the scene the component is on.
    static ServiceTable& Of(const Component& component);

    template <class Key, class Value = Handle<Key>>
    Value& Get() {
        Owned& slot = _entries[&Tag<Key, Value>::id];
        if (!slot) slot = Make<Holder<Value>>();
        return static_cast<Holder<Value>&>(*slot).value;
    }

private:
    // One address per (key, value) pair in the whole program, so the table hashes a pointer
    // instead of a type's name. It is a constant: it names an entry and holds nothing.
    template <class Key, class Value>
    struct Tag {
        static constexpr char id = 0;
    };
    struct Entry {
        virtual ~Entry() = default;
    };
    template <class Value>
    struct Holder final : Entry {
        Value value{};
    };
    struct GiveBack {
        BlockPool* pool = nullptr;
        void operator()(Entry* entry) const {
            entry->~Entry();
            pool->Free(entry);
        }
    };
    using Owned = std::unique_ptr<Entry, GiveBack>;
    template <class H>
    Owned Make() {
        void* block = _pool.Allocate(sizeof(H), alignof(H));
        if (!block) throw std::bad_alloc();
        return Owned(new (block) H(), GiveBack{&_pool});
    }

    BlockPool _pool{"scene services"}; // first: the entries go back to it before it ends
    BlockPool::Map<const void*, Owned> _entries{_pool};
};

} // namespace engine
