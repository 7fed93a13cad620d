/*
 * Turns pointers into hover entries and button clicks, then paints the laid-out canvases. Each
 * pointer goes through a raycast on the input layout, its hover entry, the button at or above the
 * hit, and a press kept by pointer id until release, cancel or the button's destruction. Input and
 * drawing keep separate layouts, because one takes its size from the input state and the other
 * from the renderer's viewport.
 */
#include "engine/ui/CanvasSystem.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/core/SceneObject.h"
#include "engine/loop/Engine.h"
#include "engine/ui/UiGraphic.h"

namespace engine {

CanvasSystem::~CanvasSystem() {
    if (_engine) _engine->RemoveHook(_hook);
}

// Calling this again moves the hook instead of adding a second one. The hook holds references to
// both engine and input, so input must live as long as the hook does.
void CanvasSystem::Install(Engine& engine, const InputState& input) {
    if (_engine) _engine->RemoveHook(_hook);
    _engine = &engine;
    _hook = engine.AddInputHook([this, &engine, &input] { ProcessInput(engine.GetScene(), input); });
}

// Climbs from the hit object towards the root, passing over disabled buttons. An enabled button
// that is not interactable still ends the climb, so it takes the press and no button above it
// clicks.
Button* CanvasSystem::ButtonAt(const UiHit& hit) {
    if (!hit) return nullptr;
    for (const SceneObject* o = hit.node->object; o; o = o->Parent()) {
        Button* found = nullptr;
        o->ForEachComponent<Button>([&](Button& b) {
            if (!found && b.IsActiveAndEnabled()) found = &b;
        });
        if (found) return found;
    }
    return nullptr;
}

void CanvasSystem::CancelPress(int id) {
    Handle<Button>* press = _presses.Find(id);
    if (!press) return;
    if (Button* b = press->Get()) b->SetPressed(false);
    _presses.Erase(id);
}

// Ends because each CancelPress erases the very id FirstId returned.
void CanvasSystem::CancelAll() {
    while (!_presses.Empty()) CancelPress(_presses.FirstId());
}

void CanvasSystem::UpdatePointer(int id, glm::vec2 position, bool present, PointerEdges edges, EventSystem& events,
                                 const Scene& scene, const InputState& input) {
    UiHit hit = present ? _layout.Raycast(position) : UiHit{};
    events.SetPointerEnter(id, hit.component);
    Button* over = ButtonAt(hit);
    if (edges.down) {
        // A second down with no release between them lets go of the earlier button first.
        CancelPress(id);
        if (over) _presses[id] = over;
    }
    // Looked up after the insertion above, since inserting can move the map's storage and leave an
    // older pointer dangling.
    Handle<Button>* press = _presses.Find(id);
    Button* pressed = press ? press->Get() : nullptr;
    if (press && !pressed) {
        _presses.Erase(id); // the pressed button was destroyed
        return;
    }
    if (!pressed) return;
    if (edges.cancel) {
        CancelPress(id);
        return;
    }
    if (!edges.up) {
        // Sliding off shows the button released but keeps the press, so sliding back shows it
        // pressed again and can still click.
        pressed->SetPressed(over == pressed);
        return;
    }
    // The press is dropped before the click runs, so the handler never meets a stale entry. A down
    // and an up in one frame reach this point in the same call and still click.
    CancelPress(id);
    if (over == pressed && pressed->IsActiveAndEnabled() && pressed->IsInteractable()) {
        pressed->Click();
        // The click may have switched screens: later pointers of this frame see the new layout.
        _layout.Build(scene, input.ScreenSize());
    }
}

void CanvasSystem::ProcessInput(const Scene& scene, const InputState& input) {
    // Built even with no event system, so Layout and Raycast stay current.
    _layout.Build(scene, input.ScreenSize());
    EventSystem* events = EventSystem::In(scene);
    if (!events) {
        CancelAll();
        _touchesSeen.clear();
        return;
    }

    const auto& touches = input.Touches();
    if (touches.empty()) {
        PointerEdges mouse;
        mouse.down = input.GetMouseButtonDown(0);
        mouse.up = input.GetMouseButtonUp(0);
        // Held at the last look, neither held nor released now: focus went (the state let go).
        mouse.cancel = !mouse.up && !input.GetMouseButton(0);
        // On idle frames cancel is true too, which does nothing without a press.
        UpdatePointer(MOUSE_POINTER, input.MousePosition(), input.PointerPresent(), mouse, *events, scene, input);
    } else {
        events->ClearPointer(MOUSE_POINTER);
    }

    std::vector<int>& seen = _touchesNow;
    seen.clear();
    for (const Touch& t : touches) {
        PointerEdges edges;
        edges.down = t.phase == TouchPhase::Began;
        edges.up = t.phase == TouchPhase::Ended;
        edges.cancel = t.phase == TouchPhase::Canceled;
        UpdatePointer(t.fingerId, t.position, true, edges, *events, scene, input);
        if (edges.up || edges.cancel) {
            // Removed on the release frame: nothing is under a finger that has lifted.
            events->ClearPointer(t.fingerId);
            CancelPress(t.fingerId);
        } else {
            seen.push_back(t.fingerId);
        }
    }
    // A touch that vanished without a release (the provider dropped it) takes its data along.
    for (int id : _touchesSeen) {
        // With 0 and 1 down last frame and only 0 now, pointer 1 loses its hover entry and its
        // press.
        if (std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
        events->ClearPointer(id);
        CancelPress(id);
    }
    std::swap(_touchesSeen, _touchesNow);
}

void CanvasSystem::Draw(const Scene& scene, Renderer& renderer) {
    _painter.SetRenderer(renderer);
    _drawLayout.Build(scene, glm::vec2(renderer.ViewportSize()));
    // The tint each button gives its graphic, sorted by graphic for the look-ups below; the list
    // keeps its storage, so a frame allocates nothing. Of two buttons naming one graphic the
    // later one's tint stands.
    _tints.clear();
    // Tints are gathered before any painting, as a button may name a graphic on another object
    // that is drawn earlier.
    for (const UiNode& node : _drawLayout.Nodes())
        node.object->ForEachComponent<Button>([&](Button& b) {
            if (!b.Enabled()) return;
            const UiGraphic* g = b.TargetGraphic();
            if (!g) return;
            auto same = std::find_if(_tints.begin(), _tints.end(), [g](const auto& entry) { return entry.first == g; });
            if (same != _tints.end()) same->second = b.CurrentTint();
            else _tints.emplace_back(g, b.CurrentTint());
        });
    // Address order serves only the binary search below; drawing order still comes from the nodes.
    std::sort(_tints.begin(), _tints.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    for (const UiNode& node : _drawLayout.Nodes()) {
        if (node.groups.alpha <= 0.0f) continue;
        glm::vec2 size = node.rect.Size();
        if (size.x <= 0.0f || size.y <= 0.0f) continue;
        // At scale 2, a rectangle at (10, 20) sized 100 by 50 becomes (20, 40) sized 200 by 100.
        PixelRect px{node.rect.min.x * node.scale, node.rect.min.y * node.scale, size.x * node.scale,
                     size.y * node.scale};
        for (const UiGraphicRef& g : _drawLayout.GraphicsOf(node)) {
            const UiGraphic* graphic = g.graphic;
            if (!g.component->Enabled()) continue;
            auto tint = std::lower_bound(_tints.begin(), _tints.end(), graphic,
                                         [](const auto& entry, const UiGraphic* g) { return entry.first < g; });
            // White leaves a graphic no button tints unchanged.
            glm::vec4 t = tint != _tints.end() && tint->first == graphic ? tint->second : glm::vec4(1.0f);
            Guard(g.component, "draw", [&] { graphic->Paint(_painter, px, node.scale, t, node.groups.alpha); });
        }
    }
}

} // namespace engine
