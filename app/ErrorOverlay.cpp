#include "app/ErrorOverlay.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace hoophop {

void ErrorOverlay::DrawFrame(engine::Renderer& renderer, const std::vector<std::string>& problems) {
    renderer.BeginFrame(engine::Camera{}, glm::vec4(0.16f, 0.05f, 0.06f, 1.0f));
    const glm::vec2 screen(renderer.ViewportSize());
    // Sized to the narrow side, so a phone's portrait window and a wide desktop one both read.
    const float size = std::clamp(std::min(screen.x, screen.y) / 30.0f, 12.0f, 28.0f);
    const float margin = size;
    const float width = screen.x - 2.0f * margin;
    const glm::vec4 white(1.0f), pale(1.0f, 0.85f, 0.8f, 1.0f);
    const engine::FontId bold = renderer.BoldFont(), regular = renderer.RegularFont();
    // Laid out from the top down; the renderer's pixels count up from the bottom.
    float y = margin;
    auto fromTop = [&](float top, float height) { return screen.y - top - height; };
    auto draw = [&](engine::FontId font, const std::string& text, float px, const glm::vec4& colour) {
        float height = renderer.MeasureText(font, text, px, width).y;
        renderer.DrawText(font, text, px, engine::PixelRect{margin, fromTop(y, height), width, height}, engine::HorizontalAlign::Left,
                          engine::VerticalAlign::Top, colour, true);
        y += height + px * 0.5f;
    };
    draw(bold, TITLE, size * 1.15f, white);
    renderer.DrawRect(engine::PixelRect{margin, fromTop(y, 2.0f), width, 2.0f}, pale);
    y += size * 0.6f;
    for (size_t i = 0; i < problems.size(); ++i) {
        float height = renderer.MeasureText(regular, problems[i], size, width).y;
        if (y + height > screen.y - 2.0f * margin - size) {
            draw(bold, "and " + std::to_string(problems.size() - i) + " more line(s): see the error log", size, pale);
            break;
        }
        draw(regular, problems[i], size, pale);
    }
    renderer.EndFrame();
}

} // namespace hoophop
