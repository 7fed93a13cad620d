#pragma once
// The component and asset kinds content may name, each by the name its class declares
// (HH_COMPONENT / HH_ASSET). The app fills one at start-up; game code registers into Default(),
// tests fill their own so they see only the kinds they define.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

class Component;

class TypeRegistry {
public:
    enum class Category { None, Component, Asset };
    using ComponentFactory = std::function<std::unique_ptr<Component>()>;
    using AssetFactory = std::function<std::shared_ptr<Asset>()>;

    // The process-wide registry game code fills at start-up.
    static TypeRegistry& Default();

    template <class T>
    void Register() {
        if constexpr (std::is_base_of_v<Component, T>) {
            RegisterComponent(T::StaticTypeName(), typeid(T), [] { return std::make_unique<T>(); });
        } else {
            static_assert(std::is_base_of_v<Asset, T>, "only components and assets can be registered");
            RegisterAsset(T::StaticTypeName(), typeid(T), [] { return std::make_shared<T>(); });
        }
    }
    // Registering the same name again for the same type replaces the factory; for another
    // type it fails, since content could no longer say which one it means.
    void RegisterComponent(const std::string& name, const std::type_info& type, ComponentFactory factory);
    void RegisterAsset(const std::string& name, const std::type_info& type, AssetFactory factory);

    bool HasComponent(const std::string& name) const { return _components.count(name) != 0; }
    bool HasAsset(const std::string& name) const { return _assets.count(name) != 0; }
    // A new instance, or none when the name is not registered.
    std::unique_ptr<Component> CreateComponent(const std::string& name) const;
    std::shared_ptr<Asset> CreateAsset(const std::string& name) const;
    // Whether a registered class is a component or an asset kind; None for unregistered types.
    Category CategoryOf(const std::type_info& type) const;
    // The kind name content uses for a class ("Channel"), or its readable C++ name when unregistered.
    std::string NameOf(const std::type_info& type) const;

    std::vector<std::string> ComponentKinds() const; // sorted
    std::vector<std::string> AssetKinds() const;     // sorted

private:
    struct ComponentEntry {
        std::type_index type;
        ComponentFactory factory;
    };
    struct AssetEntry {
        std::type_index type;
        AssetFactory factory;
    };
    std::map<std::string, ComponentEntry> _components;
    std::map<std::string, AssetEntry> _assets;
    struct TypeEntry {
        Category category;
        std::string name;
    };
    std::unordered_map<std::type_index, TypeEntry> _types;
};

} // namespace engine
