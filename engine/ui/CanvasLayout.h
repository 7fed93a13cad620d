#pragma once
// Where every piece of interface is this frame: each active object under each active canvas,
// in drawing order (canvases by sorting order then hierarchy order; inside a canvas parents
// before children, children in sibling order), with its rectangle in canvas units and what
// its canvas groups make of it. An object without a RectTransform takes its parent's
// rectangle; the canvas object's own rectangle is always the whole canvas.
//
// A layout is kept between builds and redone only as far as something changed since the last
// one: nothing at all on a frame where nothing did; the changed objects and what lies below
// them when only rectangles or canvas groups changed; everything when the hierarchy (activation,
// parents, components), a canvas's settings, the screen size, the safe area or the scene did.
//
// Also the point maths game code needs to place interface over the screen (coins flying from
// a spot in the world to the counter): screen pixels (from the bottom-left) to a rectangle's
// anchored position and back.
#include <cstdint>
#include <optional>
#include <span>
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

// A graphic of a laid-out object, found once when the object is laid out.
struct UiGraphicRef {
    Component* component = nullptr;
    const UiGraphic* graphic = nullptr;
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

    // What the builds so far have done: whole layouts, partial ones, and the nodes the partial
    // ones resolved again. For tests and benchmarks.
    struct Work {
        uint64_t rebuilds = 0;
        uint64_t refreshes = 0;
        uint64_t nodesRefreshed = 0;
    };
    const Work& WorkDone() const { return _work; }
    const std::vector<UiNode>& Nodes() const { return _nodes; }
    glm::vec2 ScreenSize() const { return _screenSize; }
    // The node of an object, none when it is not laid out (inactive, or on no canvas).
    const UiNode* NodeOf(const SceneObject& object) const;
    // The graphics on a node's object in component order, enabled or not (look at Enabled()
    // when using them); the node must be one of Nodes().
    std::span<const UiGraphicRef> GraphicsOf(const UiNode& node) const;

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
    // What a node's place depends on, kept beside it so a partial layout needs no lookups.
    struct Link {
        const RectTransform* rect = nullptr; // none: the parent's rectangle
        bool safeArea = false;
        uint32_t parent = NONE;                      // node index; NONE for a canvas
        uint32_t end = 0;                            // one past the node's last descendant
        uint32_t groupsBegin = 0, groupsEnd = 0;     // its enabled groups in _groups, top-down
        uint32_t canvas = 0;                         // index in _canvasStates
        uint32_t graphicsBegin = 0, graphicsEnd = 0; // its graphics in _graphics
    };
    // A canvas's settings as last laid out.
    struct CanvasState {
        Canvas* canvas = nullptr;
        glm::vec2 referenceResolution{0.0f};
        float matchWidthOrHeight = 0.0f;
        int screenMatchMode = 0;
        int sortingOrder = 0;
        CanvasRect rect, safe;
        float scale = 1.0f;
        // Whether the canvas's settings are still the ones laid out.
        bool Current() const;
    };
    static constexpr uint32_t NONE = ~0u;

    bool NeedsRebuild(const Scene& scene, glm::vec2 screenSize) const;
    void Rebuild(const Scene& scene, glm::vec2 screenSize);
    void Walk(SceneObject& object, uint32_t canvas, uint32_t parent);
    // Resolves the changed nodes again, each with everything below it.
    void Refresh();
    bool ChangedSince(const Link& link, uint64_t stamp) const;
    // Works out one node's rectangle and groups from its parent's.
    void Place(uint32_t node);
    // The object's rectangle in its parent's, kept inside `safe` when it carries a SafeArea.
    static CanvasRect Resolve(const SceneObject& object, const CanvasRect& parentRect, const CanvasRect& safe);
    // An object's rectangle resolved from the canvas's object (at or above it) down to it.
    static CanvasRect ResolveDown(const SceneObject& object, const SceneObject& canvas, const CanvasRect& canvasRect,
                                  const CanvasRect& safe);
    static CanvasRect Resolve(const RectTransform* rect, bool safeArea, const CanvasRect& parentRect,
                              const CanvasRect& safe);

    std::vector<UiNode> _nodes;
    std::vector<Link> _links;                // beside _nodes
    std::vector<const CanvasGroup*> _groups; // the nodes' groups
    std::vector<UiGraphicRef> _graphics;     // the nodes' graphics
    std::vector<CanvasState> _canvasStates;  // the canvases laid out, in drawing order
    std::vector<Canvas*> _canvases;          // Rebuild's working list, kept for its storage
    const Scene* _scene = nullptr;
    glm::vec2 _screenSize{0.0f};
    glm::vec4 _safeInsets{0.0f};
    uint64_t _builtAt = 0; // the InterfaceChanges stamp the layout is current with
    bool _built = false;
    Work _work;
};

} // namespace engine
