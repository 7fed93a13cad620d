#include "app/RenderScaleFollower.h"

#include "engine/core/FloatText.h"
#include "engine/core/Log.h"
#include "game/GameSeam.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

namespace hoophop {

engine::RenderScale RenderScaleFollower::Default() {
#ifdef __EMSCRIPTEN__
    // A phone's page has two or three pixels a CSS pixel: too many to fill every frame, and too
    // small to see one by one under a moving scene.
    if (emscripten_get_device_pixel_ratio() >= 2.0) return engine::RenderScale::Automatic();
#endif
    return {};
}

void RenderScaleFollower::Begin(const std::optional<engine::RenderScale>& asked, engine::Renderer& renderer) {
    _scale = asked ? *asked : Default();
    renderer.SetSceneScale(_scale.Scale());
}

void RenderScaleFollower::Follow(const engine::Window& window, engine::Renderer& renderer) {
    if (!_scale.IsAutomatic()) return; // a fixed scale has nothing to watch, frame by frame
    auto now = std::chrono::steady_clock::now();
    if (_lastFrame != std::chrono::steady_clock::time_point{})
        _scale.NoteFrame(std::chrono::duration<double, std::milli>(now - _lastFrame).count());
    _lastFrame = now;
    glm::ivec2 drawable = window.DrawableSize();
    if (drawable != _drawableSeen) {
        _drawableSeen = drawable;
        _scale.ForgetLimits();
    }
    // A screen coming up is the game at rest: the picture's sharpness may change there without
    // being seen as flicker.
    const void* screen = CurrentScreenIdentity();
    if (screen == _restScreen) return;
    _restScreen = screen;
    if (_scale.AtRest()) {
        renderer.SetSceneScale(_scale.Scale());
        engine::Log::Info("render scale " + engine::FloatText::Shortest(_scale.Scale()));
    }
}

} // namespace hoophop
