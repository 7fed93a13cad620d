#pragma once
// Where a named piece of interface is on the screen, as the running layout puts it: for the
// page's tests (they check that corner widgets keep clear of a notch and tap the buttons they
// find) and for a person at the browser's console (Module.screenRectOf("Game/Canvas/...")).
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Scene.h"

namespace engine {

class LayoutReport {
public:
    // The object at `path` (its root's name, then the names down to it: "Game/Canvas/Menu"), as
    // a rectangle in screen pixels from the bottom-left: min x, min y, max x, max y. None when
    // there is no such object or it is on no canvas.
    static std::optional<glm::vec4> ScreenRect(const Scene& scene, const std::string& path, glm::vec2 screenSize);
};

} // namespace engine
