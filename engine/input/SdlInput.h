#pragma once
// Turns the window's SDL events into the frame's InputState. Positions come out in drawable
// pixels from the bottom-left, the way the renderer and the camera count them: SDL gives window
// units from the top-left for the mouse and 0..1 of the window for fingers.
//
//   mouse     left/right/middle buttons are pointer buttons 0/1/2; motion moves the pointer;
//             leaving the window takes the pointer off the screen
//   fingers   Touch entries, fingerId 0, 1, ... (the lowest free number, as phones hand out),
//             phases Began / Moved / Stationary / Ended; a finger that goes down and up within
//             one frame is Began this frame and Ended the next, so nobody misses the tap. The
//             first finger down (while no other is) also drives pointer button 0, the way a
//             phone lets mouse-style code work with touch. SDL's own mouse-from-touch and
//             touch-from-mouse copies are dropped, or every tap would arrive twice, and so are
//             trackpad fingers, which are not on the screen.
//   keys      lower-case SDL key names: "p", "up", "down", "left", "right", "space", "f11",
//             "return", "escape"; key repeats are not new presses
//   safe area the window's covered edges (a notch, a home indicator) in window units, as the
//             platform reports them (in a page: env(safe-area-inset-*), read by
//             BrowserSafeArea.js), become the state's safe insets in drawable pixels, scaled
//             again whenever the pixel density changes; without a report they stay as they are
//   window    a size change sets the screen size to the new drawable size; losing focus, being
//             minimised or hidden, or the app going to the background loses the focus (and lets
//             go of every key and button); focus, restore, show or foreground gains it back;
//             close or quit raises QuitRequested
//
// One frame: BeginFrame, HandleEvent for each pending event, EndFrame. Toggling fullscreen on
// F11 is the app's decision: FullscreenToggleRequested says F11 went down this frame.
#include <SDL2/SDL_events.h>

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/Input.h"

struct SDL_Window;

namespace engine {

class SdlInput {
public:
    explicit SdlInput(InputState& state = Input::State());

    // The window's size in window units and its drawable size in pixels (they differ on high-DPI
    // screens); also sets the state's screen size to the drawable size.
    void SetWindowMetrics(glm::ivec2 windowSize, glm::ivec2 drawableSize);
    // Same, read from the window.
    void SetWindowMetrics(SDL_Window* window);
    // How far in from each edge the window is covered, in window units: left, bottom, right,
    // top. Handed to the state in drawable pixels, now and after every change of metrics.
    void SetWindowSafeInsets(glm::vec4 leftBottomRightTop);

    // Starts the frame: clears the state's edges and ages the touches.
    void BeginFrame();
    void HandleEvent(const SDL_Event& event);
    // Hands the frame's touches to the state. Call after the frame's last event.
    void EndFrame();

    bool QuitRequested() const { return _quit; }
    bool FullscreenToggleRequested() const { return _state.GetKeyDown("f11"); }

    // Window units from the top-left to drawable pixels from the bottom-left.
    glm::vec2 WindowToScreen(glm::vec2 windowPoint) const;
    // A finger's 0..1 window position (from the top-left) to drawable pixels from the bottom-left.
    glm::vec2 NormalisedToScreen(glm::vec2 normalised) const;
    // SDL's key name, lower-cased ("Up" -> "up", "F11" -> "f11"); empty for a key without one.
    static std::string KeyName(SDL_Keycode key);

private:
    struct Finger {
        SDL_FingerID sdlId;
        bool endPending; // lifted in the frame it went down: ends next frame
    };

    void FingerDown(const SDL_TouchFingerEvent& e);
    void FingerMotion(const SDL_TouchFingerEvent& e);
    void FingerUp(const SDL_TouchFingerEvent& e);
    void WindowEvent(const SDL_WindowEvent& e);
    void ApplySafeInsets();
    int FreeFingerId() const;
    Touch* FindTouch(SDL_FingerID sdlId);

    InputState& _state;
    glm::vec2 _windowSize{540.0f, 960.0f};
    glm::vec2 _drawableSize{540.0f, 960.0f};
    std::vector<Touch> _touches;
    std::vector<Finger> _fingers; // parallel to _touches
    int _primaryFinger = -1;      // fingerId driving pointer button 0, -1 for none
    bool _quit = false;
    bool _hasSafeInsets = false; // the platform reported the covered edges
    glm::vec4 _windowSafeInsets{0.0f};
};

} // namespace engine
