#pragma once
// The live scene tree as JSON, for tests and for people: per object its name, active (self),
// tag, layer, world position and rotation (Euler degrees), component kinds and children.
#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"

namespace engine {

// An array of the root objects, in scene order.
nlohmann::json DumpScene(const Scene& scene);
nlohmann::json DumpObject(const SceneObject& object);

} // namespace engine
