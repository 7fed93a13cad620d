/*
 * Combines colour, tint and group alpha, scales the sizes to pixels and hands the label to the
 * painter.
 */
#include "engine/ui/Text.h"

#include "engine/ui/UiPainter.h"

namespace engine {

void Text::Paint(UiPainter& painter, const PixelRect& rect, float scale, const glm::vec4& tint, float alpha) const {
    glm::vec4 c = color * tint;
    c.a *= alpha;
    HorizontalAlign h = alignment == TextAlignment::Left    ? HorizontalAlign::Left
                        : alignment == TextAlignment::Right ? HorizontalAlign::Right
                                                            : HorizontalAlign::Center;
    glm::vec4 outline = outlineColor * tint;
    // c.a already holds tint and group alpha: an outline alpha of 0.8 on a label at 0.5 gives 0.4.
    outline.a = outlineColor.a * c.a;
    painter.Text(text, bold, fontSize * scale, rect, h, VerticalAlign::Middle, c, outlineWidth * scale, outline);
}

} // namespace engine
