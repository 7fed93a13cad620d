#include "engine/ui/CanvasLayout.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/UiGraphic.h"

namespace engine {
namespace {

Canvas* EnabledCanvas(const SceneObject& o) { return o.GetEnabledComponent<Canvas>(); }

} // namespace

void CanvasLayout::Build(const Scene& scene, glm::vec2 screenSize) {
    _nodes.clear();
    _screenSize = screenSize;
    // Active canvases of this scene that are not inside another canvas.
    std::vector<Canvas*>& canvases = _canvases;
    canvases.clear();
    for (Canvas* c : Canvas::AllEnabled()) {
        SceneObject& o = c->Object();
        if (&o.GetScene() != &scene || !o.ActiveInHierarchy()) continue;
        bool nested = false;
        for (SceneObject* p = o.Parent(); p && !nested; p = p->Parent()) nested = EnabledCanvas(*p) != nullptr;
        if (!nested) canvases.push_back(c);
    }
    // Hierarchy order among equal sorting orders: creation order stands in for it.
    std::sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder
                                                  : a->InstanceId() < b->InstanceId();
    });
    for (Canvas* canvas : canvases) {
        SceneObject& o = canvas->Object();
        GroupEffect above = o.Parent() ? CanvasGroup::EffectAt(*o.Parent()) : GroupEffect{};
        _safe = SafeRect(*canvas, screenSize);
        Walk(o, *canvas, canvas->Rect(screenSize), above, canvas->ScaleFactor(screenSize), true);
    }
}

void CanvasLayout::Walk(SceneObject& o, Canvas& canvas, const CanvasRect& parentRect, GroupEffect groups, float scale,
                        bool isRoot) {
    if (!o.ActiveInHierarchy()) return;
    CanvasRect rect = parentRect;
    if (!isRoot) rect = Resolve(o, parentRect, _safe);
    o.ForEachComponent<CanvasGroup>([&](CanvasGroup& g) {
        if (g.Enabled()) groups = g.Apply(groups);
    });
    _nodes.push_back({&o, &canvas, rect, scale, groups});
    for (SceneObject* child : o.Children()) Walk(*child, canvas, rect, groups, scale, false);
}

const UiNode* CanvasLayout::NodeOf(const SceneObject& object) const {
    for (const UiNode& n : _nodes)
        if (n.object == &object) return &n;
    return nullptr;
}

UiHit CanvasLayout::Raycast(glm::vec2 screenPx) const {
    for (auto node = _nodes.rbegin(); node != _nodes.rend(); ++node) {
        if (!node->groups.blocksRaycasts) continue;
        if (!node->rect.Contains(screenPx / node->scale)) continue;
        const auto& components = node->object->Components();
        // Later components draw over earlier ones on the same object.
        for (auto c = components.rbegin(); c != components.rend(); ++c) {
            auto* graphic = dynamic_cast<const UiGraphic*>(c->get());
            if (graphic && (*c)->Enabled() && graphic->IsRaycastTarget()) return {c->get(), graphic, &*node};
        }
    }
    return {};
}

Canvas* CanvasLayout::CanvasOf(const SceneObject& object) {
    Canvas* found = nullptr;
    for (const SceneObject* o = &object; o; o = o->Parent())
        if (Canvas* c = EnabledCanvas(*o)) found = c;
    return found;
}

std::optional<CanvasRect> CanvasLayout::RectOf(const SceneObject& object, glm::vec2 screenSize) {
    Canvas* canvas = CanvasOf(object);
    if (!canvas) return std::nullopt;
    std::vector<const SceneObject*> chain;
    for (const SceneObject* o = &object; o != &canvas->Object(); o = o->Parent()) chain.push_back(o);
    CanvasRect rect = canvas->Rect(screenSize);
    CanvasRect safe = SafeRect(*canvas, screenSize);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) rect = Resolve(**it, rect, safe);
    return rect;
}

CanvasRect CanvasLayout::SafeRect(const Canvas& canvas, glm::vec2 screenSize) {
    glm::vec4 insets = Input::State().SafeInsets() / canvas.ScaleFactor(screenSize);
    CanvasRect whole = canvas.Rect(screenSize);
    CanvasRect safe{whole.min + glm::vec2(insets.x, insets.y), whole.max - glm::vec2(insets.z, insets.w)};
    // Insets larger than the screen leave an empty rectangle in the middle, never a negative one.
    safe.max = glm::max(safe.max, safe.min);
    return safe;
}

CanvasRect CanvasLayout::Resolve(const SceneObject& o, const CanvasRect& parentRect, const CanvasRect& safe) {
    CanvasRect parent = parentRect;
    if (o.GetEnabledComponent<SafeArea>()) {
        parent.min = glm::clamp(parent.min, safe.min, safe.max);
        parent.max = glm::clamp(parent.max, safe.min, safe.max);
    }
    if (auto* rt = o.GetComponent<RectTransform>()) return rt->Resolve(parent);
    return parent;
}

glm::vec2 CanvasLayout::ScreenToAnchoredPosition(const RectTransform& rect, glm::vec2 screenPx, glm::vec2 screenSize) {
    const SceneObject& o = rect.Object();
    Canvas* canvas = CanvasOf(o);
    if (!canvas) throw Failure("'" + o.Name() + "' is not on a canvas");
    glm::vec2 point = canvas->ScreenToCanvas(screenPx, screenSize);
    if (&canvas->Object() == &o || !o.Parent()) return point;
    CanvasRect parent = *RectOf(*o.Parent(), screenSize);
    // pivot point = lerp(anchor min, anchor max, pivot) + anchoredPosition, solved for the latter.
    glm::vec2 aMin = parent.min + parent.Size() * rect.anchorMin;
    glm::vec2 aMax = parent.min + parent.Size() * rect.anchorMax;
    return point - (aMin + (aMax - aMin) * rect.pivot);
}

glm::vec2 CanvasLayout::PivotToScreen(const RectTransform& rect, glm::vec2 screenSize) {
    const SceneObject& o = rect.Object();
    Canvas* canvas = CanvasOf(o);
    if (!canvas) throw Failure("'" + o.Name() + "' is not on a canvas");
    CanvasRect r = *RectOf(o, screenSize);
    return canvas->CanvasToScreen(r.min + r.Size() * rect.pivot, screenSize);
}

} // namespace engine
