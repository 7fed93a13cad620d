/*
 * Keeps two views of the registered kinds: name to factory, for creating instances from content,
 * and class to category and name, for resolving references and wording errors. Both register
 * methods update the two together, and the lookups only read them.
 */
#include "engine/content/TypeRegistry.h"

#include "engine/core/Component.h"
#include "engine/core/Errors.h"
#include "engine/core/Handle.h"

namespace engine {

// Built on the first call, so code that registers during static initialisation finds it ready.
TypeRegistry& TypeRegistry::Default() {
    // process-wide: the kinds the program's code defines, the same for every game
    static TypeRegistry registry;
    return registry;
}

void TypeRegistry::RegisterComponent(const std::string& name, const std::type_info& type, ComponentFactory factory) {
    auto it = _components.find(name);
    // Checked before either map is touched, so a refused registration leaves the registry as it
    // was.
    if (it != _components.end() && it->second.type != std::type_index(type))
        throw Failure("component kind '" + name + "' is registered twice for different classes");
    _components.insert_or_assign(name, ComponentEntry{type, std::move(factory)});
    // Keyed by class: if one class is registered under two names, both can create it, but NameOf
    // gives the later one.
    _types.insert_or_assign(std::type_index(type), TypeEntry{Category::Component, name});
}

void TypeRegistry::RegisterAsset(const std::string& name, const std::type_info& type, AssetFactory factory) {
    auto it = _assets.find(name);
    if (it != _assets.end() && it->second.type != std::type_index(type))
        throw Failure("asset kind '" + name + "' is registered twice for different classes");
    _assets.insert_or_assign(name, AssetEntry{type, std::move(factory)});
    _types.insert_or_assign(std::type_index(type), TypeEntry{Category::Asset, name});
}

std::unique_ptr<Component> TypeRegistry::CreateComponent(const std::string& name) const {
    auto it = _components.find(name);
    return it == _components.end() ? nullptr : it->second.factory();
}

std::shared_ptr<Asset> TypeRegistry::CreateAsset(const std::string& name) const {
    auto it = _assets.find(name);
    return it == _assets.end() ? nullptr : it->second.factory();
}

// Matches the exact class only; a base class of a registered kind gives None.
TypeRegistry::Category TypeRegistry::CategoryOf(const std::type_info& type) const {
    auto it = _types.find(type);
    return it == _types.end() ? Category::None : it->second.category;
}

std::string TypeRegistry::NameOf(const std::type_info& type) const {
    auto it = _types.find(type);
    return it == _types.end() ? PrettyTypeName(type) : it->second.name;
}

std::vector<std::string> TypeRegistry::ComponentKinds() const {
    std::vector<std::string> out;
    // The sorted order comes from std::map, so an unordered map here would need a sort.
    for (const auto& [name, entry] : _components) out.push_back(name);
    return out;
}

std::vector<std::string> TypeRegistry::AssetKinds() const {
    std::vector<std::string> out;
    for (const auto& [name, entry] : _assets) out.push_back(name);
    return out;
}

} // namespace engine
