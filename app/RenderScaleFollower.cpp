#include "app/RenderScaleFollower.h"

#include "engine/core/FloatText.h"
#include "engine/core/Log.h"
#include "game/GameSeam.h"

#include "engine/render/BrowserDisplay.h"

namespace hoophop {

engine::RenderScale RenderScaleFollower::Default() {
    // A phone's page has two or three pixels a CSS pixel: too many to fill every frame, and too
    // small to see one by one under a moving scene. Not where WebGL is drawn by software: there
    // scaling the scene up costs more than drawing it whole (BrowserDisplay).
    if (engine::BrowserDisplay::PixelRatio() >= 2.0 && !engine::BrowserDisplay::SoftwareRendered())
        return engine::RenderScale::Automatic();
    return {};
}

void RenderScaleFollower::Begin(const std::optional<engine::RenderScale>& asked, engine::Renderer& renderer) {
    _scale = asked ? *asked : Default();
    renderer.SetSceneScale(_scale.Scale());
    // Said once, so that a run's log tells which of the two it got without a command line.
    if (_scale.IsAutomatic())
        engine::Log::Info("render scale automatic, from " + engine::FloatText::Shortest(_scale.Scale()));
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
