#pragma once
// A coloured panel of the interface: a rounded rectangle, or a sprite tinted by the colour.
// Colour and alpha tweens drive its colour.
//
// Authored fields:
//   color          the fill (or the sprite's tint); alpha below 1 is see-through
//   cornerRadius   rounding of the corners, canvas units (sprites are drawn square)
//   sprite         PNG file, a path inside the data folder ("ui/coin.png"); empty for a plain panel
//   raycastTarget  whether the pointer stops here (even when fully transparent)
#include <string>

#include <glm/glm.hpp>

#include "engine/anim/TweenTargets.h"
#include "engine/core/Component.h"
#include "engine/core/DataFile.h"
#include "engine/ui/UiGraphic.h"

namespace engine {

class Image : public Component, public ColorTarget, public UiGraphic {
    HH_COMPONENT(Image)
public:
    glm::vec4 color{1.0f};
    float cornerRadius = 0.0f;
    DataFile sprite;
    bool raycastTarget = true;

    glm::vec4 GetColor() const override { return color; }
    void SetColor(const glm::vec4& c) override { color = c; }

    bool IsRaycastTarget() const override { return raycastTarget; }
    void Paint(UiPainter& painter, const PixelRect& rect, float scale, const glm::vec4& tint,
               float alpha) const override;

    void VisitFields(FieldVisitor& v) override;
};

} // namespace engine
