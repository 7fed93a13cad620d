#pragma once
// A level: its identifier, its scenery and its own platforms in chain order.
//
// Authored fields:
//   Id           the level's name; the order of play refers to it; the level root is named so
//   Backgrounds  the scenery template, created under the level root
//   Platforms    the level's platform templates, chained between start and finish
//   skyColor     the sky behind the level (the camera's clear colour), "#rrggbb"; left out (or
//                with alpha 0) the camera keeps its own
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Handle.h"

namespace engine {
class SceneObject;
} // namespace engine

namespace hoophop {

class Platform;

class LevelData : public engine::Asset {
    HH_ASSET(LevelData)
public:
    std::string Id;
    engine::Handle<engine::SceneObject> Backgrounds;
    std::vector<engine::Handle<Platform>> Platforms;
    glm::vec4 skyColor{0.0f};

    void VisitFields(engine::FieldVisitor& v) override;
};

} // namespace hoophop
