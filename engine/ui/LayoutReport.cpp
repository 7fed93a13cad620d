#include "engine/ui/LayoutReport.h"

#include <cstdio>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/loop/Engine.h"
#include "engine/ui/CanvasLayout.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

std::optional<glm::vec4> LayoutReport::ScreenRect(const Scene& scene, const std::string& path, glm::vec2 screenSize) {
    size_t slash = path.find('/');
    SceneObject* object = scene.FindRoot(path.substr(0, slash));
    if (object && slash != std::string::npos) object = object->Find(path.substr(slash + 1));
    if (!object) return std::nullopt;
    Canvas* canvas = CanvasLayout::CanvasOf(*object);
    auto rect = CanvasLayout::RectOf(*object, screenSize);
    if (!canvas || !rect) return std::nullopt;
    glm::vec2 min = canvas->CanvasToScreen(rect->min, screenSize);
    glm::vec2 max = canvas->CanvasToScreen(rect->max, screenSize);
    return glm::vec4(min, max);
}

} // namespace engine

#ifdef __EMSCRIPTEN__
// The page's way in: "minX minY maxX maxY" in screen pixels, or "" for no such object.
extern "C" EMSCRIPTEN_KEEPALIVE const char* hoophop_ScreenRect(const char* path) {
    // process-wide: the page reads its answer from here; every call writes it afresh
    static char text[96];
    text[0] = '\0';
    engine::Engine* running = engine::Engine::CurrentOrNull();
    if (!running || !path) return text;
    auto rect = engine::LayoutReport::ScreenRect(running->GetScene(), path, engine::Input::State().ScreenSize());
    if (rect) std::snprintf(text, sizeof text, "%.1f %.1f %.1f %.1f", rect->x, rect->y, rect->z, rect->w);
    return text;
}
#endif
