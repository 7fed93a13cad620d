#pragma once
// Something the canvas draws and the pointer can hit: images and text. The canvas lays out the
// rectangle, works out the groups' alpha and any button tint, and asks the graphic to paint.
#include <glm/glm.hpp>

#include "engine/render/PixelRect.h"

namespace engine {

class UiPainter;

class UiGraphic {
public:
    virtual ~UiGraphic() = default;

    // Whether the pointer stops at this graphic (an invisible one still does).
    virtual bool IsRaycastTarget() const = 0;
    // Queues the graphic inside `rect` (drawable pixels). `scale` is canvas units to pixels;
    // `tint` multiplies the colour (a pressed or disabled button) and `alpha` is the groups'.
    virtual void Paint(UiPainter& painter, const PixelRect& rect, float scale, const glm::vec4& tint,
                       float alpha) const = 0;
};

} // namespace engine
