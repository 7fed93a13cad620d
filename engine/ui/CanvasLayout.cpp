/*
 * Flattens the canvases of a scene into an array of nodes in draw order, each with its rectangle
 * and combined group effect, and answers pointer hits from it. Build comes first each time: it
 * rebuilds the array when the hierarchy, screen, insets or a canvas setting changed, and otherwise
 * re-places just the subtrees whose rectangle or groups changed. _links runs parallel to _nodes
 * and holds what Place needs to compute a node again. The static queries skip the array and work
 * from the live objects, so they need no Build.
 */
#include "engine/ui/CanvasLayout.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/core/InterfaceChanges.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/UiGraphic.h"

namespace engine {
namespace {

Canvas* EnabledCanvas(const SceneObject& o) { return o.GetEnabledComponent<Canvas>(); }

} // namespace

// Canvas settings are plain public fields that leave no change stamp, so they are compared with
// the copies taken at the last rebuild.
bool CanvasLayout::CanvasState::Current() const {
    return canvas->referenceResolution == referenceResolution && canvas->matchWidthOrHeight == matchWidthOrHeight &&
           canvas->screenMatchMode == screenMatchMode && canvas->sortingOrder == sortingOrder;
}

void CanvasLayout::Build(const Scene& scene, glm::vec2 screenSize) {
    if (NeedsRebuild(scene, screenSize)) {
        Rebuild(scene, screenSize);
        ++_work.rebuilds;
    } else if (InterfaceChanges::Latest() != _builtAt) {
        Refresh();
        ++_work.refreshes;
    }
    // Moved on only after the work, because NeedsRebuild and Refresh compare change stamps with
    // the previous value.
    _builtAt = InterfaceChanges::Latest();
}

bool CanvasLayout::NeedsRebuild(const Scene& scene, glm::vec2 screenSize) const {
    if (!_built || &scene != _scene || screenSize != _screenSize || Input::State().SafeInsets() != _safeInsets)
        return true;
    // Before the canvases are looked at: one of them may be gone.
    if (InterfaceChanges::HierarchyChangedAt() > _builtAt) return true;
    // Scale, rectangle and sorting order are baked into the nodes and their sequence, so a change
    // to any of them needs a full rebuild.
    for (const CanvasState& c : _canvasStates)
        if (!c.Current()) return true;
    return false;
}

void CanvasLayout::Rebuild(const Scene& scene, glm::vec2 screenSize) {
    _nodes.clear();
    _links.clear();
    _groups.clear();
    _graphics.clear();
    _canvasStates.clear();
    _scene = &scene;
    _screenSize = screenSize;
    _safeInsets = Input::State().SafeInsets();
    _built = true;
    // Active canvases of this scene that are not inside another canvas.
    std::vector<Canvas*>& canvases = _canvases;
    canvases.clear();
    for (Canvas* c : Canvas::EnabledIn(scene)) {
        SceneObject& o = c->Object();
        if (!o.ActiveInHierarchy()) continue;
        bool nested = false;
        // Only enabled canvases count here, so a canvas below a disabled one is a root of its own.
        for (SceneObject* p = o.Parent(); p && !nested; p = p->Parent()) nested = EnabledCanvas(*p) != nullptr;
        if (!nested) canvases.push_back(c);
    }
    // Hierarchy order among equal sorting orders: creation order stands in for it.
    std::sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder
                                                  : a->InstanceId() < b->InstanceId();
    });
    for (Canvas* canvas : canvases) {
        // The state goes in before the walk, which reads the owner and scale back through its
        // index.
        _canvasStates.push_back({canvas, canvas->referenceResolution, canvas->matchWidthOrHeight,
                                 canvas->screenMatchMode, canvas->sortingOrder, canvas->Rect(screenSize),
                                 SafeRect(*canvas, screenSize), canvas->ScaleFactor(screenSize)});
        Walk(canvas->Object(), static_cast<uint32_t>(_canvasStates.size() - 1), NONE);
    }
}

// Appends the object and then its children, so a subtree is the unbroken range from its index up
// to its end. A canvas with children A and B, where A has one child, gives canvas 0, A 1, A's
// child 2, B 3, with ends 4, 3, 3, 4.
void CanvasLayout::Walk(SceneObject& o, uint32_t canvas, uint32_t parent) {
    if (!o.ActiveInHierarchy()) return;
    auto index = static_cast<uint32_t>(_nodes.size());
    Link link;
    link.parent = parent;
    link.canvas = canvas;
    link.groupsBegin = static_cast<uint32_t>(_groups.size());
    if (parent == NONE) {
        // The groups above the canvas count too: gathered upwards (each object's backwards),
        // then turned round so they apply from the top down, as the walk below does.
        for (const SceneObject* p = o.Parent(); p; p = p->Parent()) {
            const auto& components = p->Components();
            for (auto c = components.rbegin(); c != components.rend(); ++c)
                if (auto* g = dynamic_cast<const CanvasGroup*>(c->get()); g && g->Enabled()) _groups.push_back(g);
        }
        std::reverse(_groups.begin() + link.groupsBegin, _groups.end());
    } else {
        // Looked up once and kept in the link, so a refresh need not search components. A root
        // canvas skips this because its rectangle comes from the screen.
        link.rect = o.GetComponent<RectTransform>();
        link.safeArea = o.GetEnabledComponent<SafeArea>() != nullptr;
    }
    o.ForEachComponent<CanvasGroup>([&](CanvasGroup& g) {
        if (g.Enabled()) _groups.push_back(&g);
    });
    link.groupsEnd = static_cast<uint32_t>(_groups.size());
    link.graphicsBegin = static_cast<uint32_t>(_graphics.size());
    // Disabled graphics are listed too; Raycast tests Enabled at the moment it is asked.
    for (const auto& c : o.Components())
        if (auto* g = dynamic_cast<const UiGraphic*>(c.get())) _graphics.push_back({c.get(), g});
    link.graphicsEnd = static_cast<uint32_t>(_graphics.size());
    Canvas* owner = _canvasStates[canvas].canvas;
    _nodes.push_back({&o, owner, {}, _canvasStates[canvas].scale, {}});
    _links.push_back(link);
    // Must come before the children are walked, as they read this node's rectangle and groups.
    Place(index);
    for (SceneObject* child : o.Children()) Walk(*child, canvas, index);
    // Reached by index, since the recursion may have grown the vector and moved its elements.
    _links[index].end = static_cast<uint32_t>(_nodes.size());
}

// Computes one node from its parent's finished result, so the parent must have been placed
// already. Both the walk and the refresh use it, which keeps their results the same.
void CanvasLayout::Place(uint32_t index) {
    const Link& link = _links[index];
    UiNode& node = _nodes[index];
    const CanvasState& canvas = _canvasStates[link.canvas];
    GroupEffect groups;
    if (link.parent == NONE) {
        node.rect = canvas.rect;
    } else {
        const UiNode& parent = _nodes[link.parent];
        node.rect = Resolve(link.rect, link.safeArea, parent.rect, canvas.safe);
        groups = parent.groups;
    }
    // The order matters: a group that ignores its parents discards what was applied before it. Two
    // plain groups with alpha 0.5 give 0.25.
    for (uint32_t g = link.groupsBegin; g < link.groupsEnd; ++g) groups = _groups[g]->Apply(groups);
    node.groups = groups;
}

bool CanvasLayout::ChangedSince(const Link& link, uint64_t stamp) const {
    if (link.rect && link.rect->ChangedAt() > stamp) return true;
    for (uint32_t g = link.groupsBegin; g < link.groupsEnd; ++g)
        if (_groups[g]->ChangedAt() > stamp) return true;
    return false;
}

// Re-places each changed node with its whole subtree, because children derive from their parents.
// In the four-node example at Walk, a change to A places nodes 1 and 2 and goes on at 3.
void CanvasLayout::Refresh() {
    const auto count = static_cast<uint32_t>(_nodes.size());
    for (uint32_t i = 0; i < count;) {
        if (!ChangedSince(_links[i], _builtAt)) {
            ++i;
            continue;
        }
        // Parents come before their children, so one pass down the range is enough.
        uint32_t end = _links[i].end;
        for (uint32_t j = i; j < end; ++j) Place(j);
        _work.nodesRefreshed += end - i;
        // Changes deeper in the range are already covered, as Place reads current values, so the
        // scan can jump past it.
        i = end;
    }
}

// A linear search; null for an object that has no node, such as an inactive one. The pointer holds
// only until the next rebuild clears the array.
const UiNode* CanvasLayout::NodeOf(const SceneObject& object) const {
    for (const UiNode& n : _nodes)
        if (n.object == &object) return &n;
    return nullptr;
}

std::span<const UiGraphicRef> CanvasLayout::GraphicsOf(const UiNode& node) const {
    // The index comes from the node's address, so it must be an element of _nodes and not a copy.
    const Link& link = _links[static_cast<size_t>(&node - _nodes.data())];
    return {_graphics.data() + link.graphicsBegin, _graphics.data() + link.graphicsEnd};
}

// Goes backwards through the draw order, so what is drawn last is hit first. An empty hit means
// nothing took the pointer.
UiHit CanvasLayout::Raycast(glm::vec2 screenPx) const {
    for (auto node = _nodes.rbegin(); node != _nodes.rend(); ++node) {
        // Skips this node alone: a descendant whose group ignores its parents may still block.
        if (!node->groups.blocksRaycasts) continue;
        // Each node is tested against its own rectangle, so a child reaching outside its parent
        // can still be hit there.
        if (!node->rect.Contains(screenPx / node->scale)) continue;
        auto graphics = GraphicsOf(*node);
        // Later components draw over earlier ones on the same object.
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g)
            if (g->component->Enabled() && g->graphic->IsRaycastTarget()) return {g->component, g->graphic, &*node};
    }
    return {};
}

// Keeps overwriting on the way up so the outermost enabled canvas wins, matching how Rebuild
// passes over nested ones.
Canvas* CanvasLayout::CanvasOf(const SceneObject& object) {
    Canvas* found = nullptr;
    for (const SceneObject* o = &object; o; o = o->Parent())
        if (Canvas* c = EnabledCanvas(*o)) found = c;
    return found;
}

std::optional<CanvasRect> CanvasLayout::RectOf(const SceneObject& object, glm::vec2 screenSize) {
    Canvas* canvas = CanvasOf(object);
    if (!canvas) return std::nullopt;
    return ResolveDown(object, canvas->Object(), canvas->Rect(screenSize), SafeRect(*canvas, screenSize));
}

// The canvas must be the object or one of its ancestors, as CanvasOf ensures; otherwise the
// recursion would run past the root.
CanvasRect CanvasLayout::ResolveDown(const SceneObject& o, const SceneObject& canvas, const CanvasRect& canvasRect,
                                     const CanvasRect& safe) {
    // Parents first, by recursion: the chain is as deep as the interface, and a coin flying to
    // the counter asks this in play, where no list may be built.
    if (&o == &canvas) return canvasRect;
    return Resolve(o, ResolveDown(*o.Parent(), canvas, canvasRect, safe), safe);
}

CanvasRect CanvasLayout::SafeRect(const Canvas& canvas, glm::vec2 screenSize) {
    // The insets are in screen pixels: x and y are taken off the left and bottom, z and w off the
    // right and top.
    glm::vec4 insets = Input::State().SafeInsets() / canvas.ScaleFactor(screenSize);
    CanvasRect whole = canvas.Rect(screenSize);
    // With a width of 540 and insets of 300 on both sides, min is 300 and max 240; max is then
    // raised to 300, giving zero width.
    CanvasRect safe{whole.min + glm::vec2(insets.x, insets.y), whole.max - glm::vec2(insets.z, insets.w)};
    // Insets larger than the screen leave an empty rectangle in the middle, never a negative one.
    safe.max = glm::max(safe.max, safe.min);
    return safe;
}

CanvasRect CanvasLayout::Resolve(const SceneObject& o, const CanvasRect& parentRect, const CanvasRect& safe) {
    return Resolve(o.GetComponent<RectTransform>(), o.GetEnabledComponent<SafeArea>() != nullptr, parentRect, safe);
}

CanvasRect CanvasLayout::Resolve(const RectTransform* rect, bool safeArea, const CanvasRect& parentRect,
                                 const CanvasRect& safe) {
    CanvasRect parent = parentRect;
    // Only the parent rectangle is cut to the safe one, and the object's anchors then work within
    // what is left. The clamp relies on safe.min not exceeding safe.max, which SafeRect ensures.
    if (safeArea) {
        parent.min = glm::clamp(parent.min, safe.min, safe.max);
        parent.max = glm::clamp(parent.max, safe.min, safe.max);
    }
    // An object without a RectTransform fills its parent, so its children still have a rectangle
    // to resolve against.
    return rect ? rect->Resolve(parent) : parent;
}

glm::vec2 CanvasLayout::ScreenToAnchoredPosition(const RectTransform& rect, glm::vec2 screenPx, glm::vec2 screenSize) {
    const SceneObject& o = rect.Object();
    Canvas* canvas = CanvasOf(o);
    if (!canvas) throw Failure("'" + o.Name() + "' is not on a canvas");
    glm::vec2 point = canvas->ScreenToCanvas(screenPx, screenSize);
    // The canvas object has no parent rectangle to anchor to, so the plain canvas point is
    // returned.
    if (&canvas->Object() == &o || !o.Parent()) return point;
    // Always has a value: the object lies below the canvas found above, so its parent is on that
    // canvas too.
    CanvasRect parent = *RectOf(*o.Parent(), screenSize);
    // pivot point = lerp(anchor min, anchor max, pivot) + anchoredPosition, solved for the latter.
    glm::vec2 aMin = parent.min + parent.Size() * rect.AnchorMin();
    glm::vec2 aMax = parent.min + parent.Size() * rect.AnchorMax();
    // In a parent 540 wide with both anchors and the pivot at 0.5, the pivot rests at 270, so a
    // point at 300 gives 30.
    return point - (aMin + (aMax - aMin) * rect.Pivot());
}

glm::vec2 CanvasLayout::PivotToScreen(const RectTransform& rect, glm::vec2 screenSize) {
    const SceneObject& o = rect.Object();
    Canvas* canvas = CanvasOf(o);
    if (!canvas) throw Failure("'" + o.Name() + "' is not on a canvas");
    CanvasRect r = *RectOf(o, screenSize);
    // The pivot is a fraction of the rectangle: from 100 to 300 with pivot 0.5 it is at 200, which
    // is pixel 400 at scale 2.
    return canvas->CanvasToScreen(r.min + r.Size() * rect.Pivot(), screenSize);
}

} // namespace engine
