#pragma once
// The root of a piece of interface drawn over the scene. Its rectangle is the whole screen, in
// canvas units: the screen is scaled so the reference resolution fits, matching the width, the
// height, or a blend of the two in between (blended the way designers expect: in powers of two,
// so twice as wide and half as high at 0.5 gives a scale of 1). Everything below is laid out in
// canvas units and drawn in hierarchy order, children over their parents; canvases draw in
// sorting order, then hierarchy order, each over the one before. A canvas below another canvas
// counts as a plain object of the outer one.
//
// Authored fields:
//   referenceResolution  the screen size the interface was designed for (canvas units)
//   matchWidthOrHeight   0 scales by the width ratio, 1 by the height ratio, between blends
//   screenMatchMode      0 match width or height (above); 1 expand: the smaller ratio, so the
//                        whole reference rectangle fits on any screen shape and the extra room
//                        goes to the sides or to the top and bottom; 2 shrink: the larger ratio
//   sortingOrder         canvases with higher numbers draw over lower ones
#include <glm/glm.hpp>

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldInfo.h"
#include "engine/core/RectTransform.h"

namespace engine {

class Scene;

class Canvas : public Component {
    HH_COMPONENT(Canvas)
public:
    glm::vec2 referenceResolution{540.0f, 960.0f};
    float matchWidthOrHeight = 0.0f;
    int screenMatchMode = MATCH_WIDTH_OR_HEIGHT;
    int sortingOrder = 0;

    static constexpr int MATCH_WIDTH_OR_HEIGHT = 0;
    static constexpr int EXPAND = 1;
    static constexpr int SHRINK = 2;
    static constexpr EnumName SCREEN_MATCH_MODES[] = {
        {MATCH_WIDTH_OR_HEIGHT, "MatchWidthOrHeight"}, {EXPAND, "Expand"}, {SHRINK, "Shrink"}};

    // Canvas units to screen pixels on a screen of this size.
    float ScaleFactor(glm::vec2 screenSize) const {
        return ScaleFor(referenceResolution, matchWidthOrHeight, screenSize, screenMatchMode);
    }
    // The canvas rectangle: from the origin to the screen size in canvas units.
    CanvasRect Rect(glm::vec2 screenSize) const { return {glm::vec2(0.0f), screenSize / ScaleFactor(screenSize)}; }

    // Screen pixels from the bottom-left to canvas units and back.
    glm::vec2 ScreenToCanvas(glm::vec2 screenPx, glm::vec2 screenSize) const {
        return screenPx / ScaleFactor(screenSize);
    }
    glm::vec2 CanvasToScreen(glm::vec2 canvasPoint, glm::vec2 screenSize) const {
        return canvasPoint * ScaleFactor(screenSize);
    }

    // Every enabled canvas of a scene, in the order they were enabled; the layout walks only
    // these instead of the whole scene every frame. The scene's services keep the list.
    static const std::vector<Canvas*>& EnabledIn(const Scene& scene);

    // The scale rule on its own. A degenerate reference or screen gives 1.
    static float ScaleFor(glm::vec2 reference, float matchWidthOrHeight, glm::vec2 screenSize,
                          int screenMatchMode = MATCH_WIDTH_OR_HEIGHT);

    void VisitFields(FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
