/*
 * Multiplies colour, tint and group alpha, then paints a plain rectangle or the sprite, with the
 * corner radius in pixels.
 */
#include "engine/ui/Image.h"

#include "engine/ui/UiPainter.h"

namespace engine {

void Image::Paint(UiPainter& painter, const PixelRect& rect, float scale, const glm::vec4& tint, float alpha) const {
    glm::vec4 c = color * tint;
    c.a *= alpha;
    if (sprite.path.empty()) painter.Rect(rect, c, cornerRadius * scale);
    else painter.Sprite(sprite.path, rect, c, cornerRadius * scale);
}

} // namespace engine
