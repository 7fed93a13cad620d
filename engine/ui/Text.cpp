/*
 * Hands a label's fields to a visitor and paints the label with one painter call. Painting
 * multiplies the authored colour by the caller's tint and alpha, and the scale turns font size and
 * outline width from canvas units into pixels.
 */
#include "engine/ui/Text.h"

#include "engine/core/Fields.h"
#include "engine/ui/UiPainter.h"

namespace engine {

void Text::VisitFields(FieldVisitor& v) {
    v("text", text);
    v("fontSize", fontSize, {1, 1000});
    v("color", color);
    v("alignment", alignment);
    v("bold", bold);
    v("raycastTarget", raycastTarget);
    v("outlineColor", outlineColor);
    v("outlineWidth", outlineWidth, {0, 100});
}

void Text::Paint(UiPainter& painter, const PixelRect& rect, float scale, const glm::vec4& tint, float alpha) const {
    glm::vec4 c = color * tint;
    c.a *= alpha;
    HorizontalAlign h = alignment == TextAlignment::Left    ? HorizontalAlign::Left
                        : alignment == TextAlignment::Right ? HorizontalAlign::Right
                                                            : HorizontalAlign::Center;
    glm::vec4 outline = outlineColor * tint;
    // c.a already includes the tint's alpha, so the unmultiplied outlineColor.a is used to count
    // it once: outline 0.5, colour 0.8, tint 1 and group alpha 0.5 give 0.5 * 0.4 = 0.2.
    outline.a = outlineColor.a * c.a;
    painter.Text(text, bold, fontSize * scale, rect, h, VerticalAlign::Middle, c, outlineWidth * scale, outline);
}

} // namespace engine
