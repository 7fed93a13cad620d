#pragma once
// Runs the interface each frame. In the input phase, after the input provider (window events or
// an input script) has filled the state: lays out every canvas (as far as anything changed since
// the last frame; see CanvasLayout), finds what is under the mouse pointer (id -1) and under
// each touch (ids by finger), records it in the event system, and turns presses into button
// clicks. In the render phase: draws every canvas over the 3D scene.
//
// Pointer rules, as the game expects them:
//   - the mouse pointer is tracked whenever it is on the screen, pressed or not; while any
//     touch is down the mouse is not looked at, and its entry is cleared;
//   - a touch's entry is dropped on the frame the touch is released;
//   - a click is a left-button (or touch) press over a button and a release over the same
//     button while it is still active and interactable; the press goes to the first active
//     button at or above the graphic that was hit;
//   - with no active event system the interface takes no pointer at all (nothing is recorded,
//     nothing clicks), as a scene without one behaves.
// Layout, hit tests and clicks need no window or GL: headless runs tap buttons this way.
#include <filesystem>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerMap.h"
#include "engine/ui/UiPainter.h"

namespace engine {

class Engine;

class CanvasSystem {
public:
    static constexpr int MOUSE_POINTER = -1;

    CanvasSystem() = default;
    ~CanvasSystem();
    CanvasSystem(const CanvasSystem&) = delete;
    CanvasSystem& operator=(const CanvasSystem&) = delete;

    // Runs ProcessInput on the engine's scene as an input hook, after the hooks added before it
    // (add the input provider's hook first). Removed again when this system goes; the engine
    // must outlive it.
    void Install(Engine& engine, const InputState& input = Input::State());

    // The input-phase work for one frame.
    void ProcessInput(const Scene& scene, const InputState& input);
    // Queues every canvas into the renderer's current frame (between BeginFrame and EndFrame).
    void Draw(const Scene& scene, Renderer& renderer);

    // Where relative sprite paths are read from (the content folder).
    void SetContentRoot(std::filesystem::path root) { _painter.SetContentRoot(std::move(root)); }

    // The layout of the last ProcessInput (screen size from the input state).
    const CanvasLayout& Layout() const { return _layout; }
    // The graphic the pointer would stop at, on the last input-phase layout.
    UiHit Raycast(glm::vec2 screenPx) const { return _layout.Raycast(screenPx); }

private:
    struct PointerEdges {
        bool down = false;
        bool up = false;     // released: may click
        bool cancel = false; // gone without a release: never clicks
    };

    void UpdatePointer(int id, glm::vec2 position, bool present, PointerEdges edges, EventSystem& events,
                       const Scene& scene, const InputState& input);
    void CancelPress(int id);
    void CancelAll();
    static Button* ButtonAt(const UiHit& hit);

    CanvasLayout _layout, _drawLayout;
    UiPainter _painter;
    PointerMap<Handle<Button>> _presses;                        // pointer id -> the button it pressed
    std::vector<int> _touchesSeen;                              // touch ids with pointer data last frame
    std::vector<int> _touchesNow;                               // this frame's, kept for its storage
    std::vector<std::pair<const UiGraphic*, glm::vec4>> _tints; // Draw's, kept for its storage
    Engine* _engine = nullptr;
    int _hook = 0;
};

} // namespace engine
