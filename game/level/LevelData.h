#pragma once
// A level: its identifier, its scenery and its own platforms in chain order.
//
// Authored fields:
//   Id           the level's name; the order of play refers to it; the level root is named so
//   Backgrounds  the scenery template, created under the level root
//   Platforms    the level's platform templates, chained between start and finish
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Handle.h"
#include "game/level/Platform.h"

namespace engine {
class SceneObject;
} // namespace engine

namespace hoophop {

class LevelData : public engine::Asset {
    HH_ASSET(LevelData)
public:
    std::string Id;
    engine::Handle<engine::SceneObject> Backgrounds;
    std::vector<engine::Handle<Platform>> Platforms;

    void VisitFields(engine::FieldVisitor& v) override {
        v("Id", Id);
        v("Backgrounds", Backgrounds);
        v("Platforms", Platforms);
    }
};

} // namespace hoophop
