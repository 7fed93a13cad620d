/*
 * Paints the panel with one painter call, a plain rectangle or a sprite when a path is set.
 */
#include "engine/ui/Image.h"

#include "engine/core/Fields.h"
#include "engine/ui/UiPainter.h"

namespace engine {

void Image::VisitFields(FieldVisitor& v) {
    v("color", color);
    v("cornerRadius", cornerRadius, {0, MAX_DISTANCE});
    v("sprite", sprite);
    v("raycastTarget", raycastTarget);
}

void Image::Paint(UiPainter& painter, const PixelRect& rect, float scale, const glm::vec4& tint, float alpha) const {
    glm::vec4 c = color * tint;
    // Colour alpha 0.8, tint alpha 0.5 and group alpha 0.5 give 0.2.
    c.a *= alpha;
    if (sprite.path.empty()) painter.Rect(rect, c, cornerRadius * scale);
    else painter.Sprite(sprite.path, rect, c, cornerRadius * scale);
}

} // namespace engine
