#pragma once
// Interface helpers for game code.
#include <glm/glm.hpp>

#include "engine/core/RectTransform.h"

namespace hoophop {

class UIHelper {
public:
    // False without an interface event system; otherwise whether the mouse pointer (-1), or
    // else the first touch (0), is over an interface element.
    static bool IsOverUI();

    // Where a world position lies on the canvas, in canvas units from the canvas centre: the
    // anchored position of an element anchored at the centre. The main camera's viewport point
    // (0..1 from the bottom-left, depth dropped) scaled by the canvas rectangle's size, minus
    // half that size. A point behind the camera converts all the same. Fails without a camera.
    static glm::vec2 CanvasPosition(const glm::vec3& worldPosition, const engine::RectTransform& canvas);
    // The UI rectangle on a component's own object; fails when it sits on a plain scene node.
    static engine::RectTransform& OwnRect(const engine::Component& component);
    // The same with z = 0.
    static glm::vec3 ConvertWorldPositionToUIPosition(const glm::vec3& worldPosition,
                                                      const engine::RectTransform& canvas);
};

} // namespace hoophop
