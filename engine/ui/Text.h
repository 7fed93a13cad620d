#pragma once
// A text label of the interface: one or more lines, wrapped between words to its rectangle and
// centred in it vertically. Colour and alpha tweens drive its colour.
//
// Authored fields:
//   text           what it says ('\n' breaks a line)
//   fontSize       em size in canvas units (scaled with the canvas)
//   color          the colour; alpha below 1 is see-through
//   alignment      0 left, 1 centre, 2 right
//   bold           the bold face
//   raycastTarget  whether the pointer stops here; on by default, as for every graphic
//   outlineColor   the colour of the outline drawn round every letter, so the label reads over
//                  whatever is behind it (its alpha follows the label's)
//   outlineWidth   the outline's thickness in canvas units; 0 draws none
#include <glm/glm.hpp>
#include <string>

#include "engine/anim/TweenTargets.h"
#include "engine/core/Component.h"
#include "engine/core/FieldInfo.h"
#include "engine/ui/UiGraphic.h"

namespace engine {

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };
inline std::span<const EnumName> FieldEnumNames(TextAlignment) {
    static constexpr EnumName names[] = {{0, "Left"}, {1, "Center"}, {2, "Right"}};
    return names;
}

class Text : public Component, public ColorTarget, public UiGraphic {
    HH_COMPONENT(Text)
public:
    glm::vec4 GetColor() const override { return color; }
    void SetColor(const glm::vec4& c) override { color = c; }
    std::string text;
    float fontSize = 36.0f;
    glm::vec4 color{1.0f};
    TextAlignment alignment = TextAlignment::Center;
    bool bold = false;
    bool raycastTarget = true;
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float outlineWidth = 0.0f;

    bool IsRaycastTarget() const override { return raycastTarget; }
    void Paint(UiPainter& painter, const PixelRect& rect, float scale, const glm::vec4& tint,
               float alpha) const override;

    void VisitFields(FieldVisitor& v) override;
};

} // namespace engine
