// The engine's kinds as a game's registry receives them: all of every module's, each making an
// object of the kind it is registered as.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/AnimKinds.h"
#include "engine/audio/AudioKinds.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/kinds/EngineKinds.h"
#include "engine/physics/PhysicsKinds.h"
#include "engine/render/RenderKinds.h"
#include "engine/ui/UiKinds.h"

namespace {

// Checks the engine's full registry against each module's own, then has it create one object of
// every kind and compares the names these report. Component and asset kinds are kept apart in the
// registry, so AllKinds joins them into one list for the first test, while the second walks them
// separately.
std::vector<std::string> AllKinds(const engine::TypeRegistry& registry) {
    std::vector<std::string> kinds = registry.ComponentKinds();
    for (auto& asset : registry.AssetKinds()) kinds.push_back(asset);
    return kinds;
}

TEST(EngineKinds, HoldEveryModulesKinds) {
    engine::TypeRegistry all;
    engine::RegisterEngineKinds(all);
    const std::vector<std::pair<const char*, std::function<void(engine::TypeRegistry&)>>> modules = {
        {"anim", engine::RegisterAnimKinds},
        {"audio", engine::RegisterAudioKinds},
        {"physics", engine::RegisterPhysicsKinds},
        {"render", engine::RegisterRenderKinds},
        {"ui", engine::RegisterUiKinds}};
    for (const auto& [module, registerKinds] : modules) {
        // A fresh registry per module holds just that module's kinds. The emptiness check matters
        // because the loop below would pass without checking anything if the module registered
        // none.
        engine::TypeRegistry own;
        registerKinds(own);
        EXPECT_FALSE(AllKinds(own).empty()) << module << " registers no kind";
        for (const auto& kind : AllKinds(own))
            EXPECT_TRUE(all.HasComponent(kind) || all.HasAsset(kind)) << module << "'s " << kind << " is missing";
    }
}

TEST(EngineKinds, EachMakesAnObjectOfItsOwnKind) {
    engine::TypeRegistry registry;
    engine::RegisterEngineKinds(registry);
    for (const auto& kind : registry.ComponentKinds()) {
        auto component = registry.CreateComponent(kind);
        ASSERT_NE(component, nullptr) << kind;
        EXPECT_EQ(component->TypeName(), kind);
        // A kind that inherited its cloning from another kind would return a copy with the wrong
        // name.
        EXPECT_EQ(component->Clone()->TypeName(), kind);
        // typeid of a reference to a polymorphic object gives the class actually made, so the
        // lookup goes from that class back to the registered name.
        const engine::Component& made = *component;
        EXPECT_EQ(registry.NameOf(typeid(made)), kind);
    }
    for (const auto& kind : registry.AssetKinds()) {
        auto asset = registry.CreateAsset(kind);
        ASSERT_NE(asset, nullptr) << kind;
        EXPECT_EQ(asset->TypeName(), kind);
        const engine::Asset& made = *asset;
        EXPECT_EQ(registry.NameOf(typeid(made)), kind);
    }
}

} // namespace
