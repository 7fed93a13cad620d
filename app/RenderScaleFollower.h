#pragma once
// The 3D scene's size against the window's, over a windowed run. A fixed scale (the command
// line's, or the platform's default) is set once, at the start. An automatic one is fed each
// frame's time, and moves only when the game is at rest (a screen coming up, a level starting
// among them), so that a change of sharpness is never seen as flicker; a new drawable size (the
// window resized, full screen) starts its limits afresh.
#include <chrono>
#include <optional>

#include <glm/glm.hpp>

#include "engine/render/RenderScale.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace hoophop {

class RenderScaleFollower {
public:
    // The command line's scale, or the platform's default when it names none, set on the renderer.
    void Begin(const std::optional<engine::RenderScale>& asked, engine::Renderer& renderer);
    // Once a drawn frame, before it is drawn.
    void Follow(const engine::Window& window, engine::Renderer& renderer);

private:
    // The scene's size against the window's when the command line names none.
    static engine::RenderScale Default();

    engine::RenderScale _scale;
    const void* _restScreen = nullptr; // the screen on view when the scale last looked
    glm::ivec2 _drawableSeen{0};       // the window's drawable size it last saw
    std::chrono::steady_clock::time_point _lastFrame{};
};

} // namespace hoophop
