#pragma once
// Where every piece of interface is this frame: each active object under each active canvas,
// in drawing order (canvases by sorting order then hierarchy order; inside a canvas parents
// before children, children in sibling order), with its rectangle in canvas units and what
// its canvas groups make of it. An object without a RectTransform takes its parent's
// rectangle; the canvas object's own rectangle is always the whole canvas.
//
// Also the point maths game code needs to place interface over the screen (coins flying from
// a spot in the world to the counter): screen pixels (from the bottom-left) to a rectangle's
// anchored position and back.
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

class UiGraphic;

struct UiNode {
    SceneObject* object = nullptr;
    Canvas* canvas = nullptr;
    CanvasRect rect;    // canvas units
    float scale = 1.0f; // canvas units to screen pixels
    GroupEffect groups;
};

struct UiHit {
    Component* component = nullptr; // the graphic's component
    const UiGraphic* graphic = nullptr;
    const UiNode* node = nullptr;
    explicit operator bool() const { return component != nullptr; }
};

class CanvasLayout {
public:
    // Lays out every canvas of the scene for a screen of this size (pixels), with the running
    // input's safe insets (SafeArea objects keep inside them).
    void Build(const Scene& scene, glm::vec2 screenSize);
    const std::vector<UiNode>& Nodes() const { return _nodes; }
    glm::vec2 ScreenSize() const { return _screenSize; }
    // The node of an object, none when it is not laid out (inactive, or on no canvas).
    const UiNode* NodeOf(const SceneObject& object) const;

    // The top-most drawn graphic at a screen point that stops the pointer: enabled, a raycast
    // target, under groups that block (whatever their alpha), its rectangle holding the point.
    UiHit Raycast(glm::vec2 screenPx) const;

    // The canvas an object is laid out on (the outermost enabled one at or above it); none if none.
    static Canvas* CanvasOf(const SceneObject& object);
    // The part of a canvas the device does not cover, in canvas units.
    static CanvasRect SafeRect(const Canvas& canvas, glm::vec2 screenSize);
    // An object's rectangle in canvas units, resolved down from its canvas; none off any canvas.
    static std::optional<CanvasRect> RectOf(const SceneObject& object, glm::vec2 screenSize);
    // The anchored position that puts the rectangle's pivot on a screen point, in its parent
    // as laid out now. Fails when the rectangle is on no canvas.
    static glm::vec2 ScreenToAnchoredPosition(const RectTransform& rect, glm::vec2 screenPx, glm::vec2 screenSize);
    // Where the rectangle's pivot is on the screen, in pixels. Fails when it is on no canvas.
    static glm::vec2 PivotToScreen(const RectTransform& rect, glm::vec2 screenSize);

private:
    void Walk(SceneObject& object, Canvas& canvas, const CanvasRect& parentRect, GroupEffect groups, float scale,
              bool isRoot);
    // The object's rectangle in its parent's, kept inside `safe` when it carries a SafeArea.
    static CanvasRect Resolve(const SceneObject& object, const CanvasRect& parentRect, const CanvasRect& safe);

    std::vector<UiNode> _nodes;
    std::vector<Canvas*> _canvases; // Build's working list, kept for its storage
    glm::vec2 _screenSize{0.0f};
    CanvasRect _safe; // of the canvas being walked
};

} // namespace engine
