#pragma once
// What the game reads of the player's input in the current frame. A provider (the window's
// event pump, or an input script in headless runs) fills the state at the start of each frame.
// Screen positions are pixels from the bottom-left corner.
#include <glm/glm.hpp>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

// Key names are lower-case SDL-style names: "p", "up", "down", "w", "s", "space", "f11".
class InputState {
public:
    // Called by the provider at the start of a frame: clears this-frame edges.
    void BeginFrame();

    void PointerDown(glm::vec2 position, int button = 0);
    void PointerUp(glm::vec2 position, int button = 0);
    void PointerMove(glm::vec2 position);
    // The mouse left the window (or a touch-driven pointer lifted): nothing is under the pointer
    // until it next moves or presses. Headless scripts never leave, so their pointer stays put.
    void PointerLeave() { _pointerPresent = false; }
    // Focus went elsewhere: every key and button counts as let go, without up edges, so nothing
    // stays stuck down and nothing is clicked by the loss of focus.
    void ReleaseAll();
    // The game lost the screen: the window lost focus or was minimised or hidden, or the app went
    // to the background. Lets go of everything, as ReleaseAll does. Gaining it back is its own
    // event; both are edges of this frame as well as a state.
    void LoseFocus();
    void GainFocus();
    bool HasFocus() const { return _focused; }
    bool FocusLostThisFrame() const { return _focusLost; }
    bool FocusGainedThisFrame() const { return _focusGained; }
    // While the game is paused its controls hear nothing: Input's reads (what game code sees)
    // report no presses, releases, held keys, touches or axes, while the state itself, which the
    // canvas and the pause read, goes on. Suspending takes effect at once; resuming from the next
    // frame, so the key or tap that resumes never reaches the game as well.
    void SuspendGameInput() {
        _suspended = true;
        _resumePending = false;
    }
    void ResumeGameInput() { _resumePending = _suspended; }
    bool GameInputSuspended() const { return _suspended; }
    void KeyDown(const std::string& key);
    void KeyUp(const std::string& key);
    void SetTouches(std::vector<Touch> touches) { _touches = std::move(touches); }
    void SetScreenSize(glm::vec2 size) { _screenSize = size; }
    // How far in from each edge the screen is covered (notch, rounded corners, system bars), in
    // pixels: left, bottom, right, top. Zero where the platform reports nothing.
    void SetSafeInsets(glm::vec4 leftBottomRightTop) { _safeInsets = glm::max(leftBottomRightTop, glm::vec4(0.0f)); }
    glm::vec4 SafeInsets() const { return _safeInsets; }

    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    bool GetMouseButton(int button) const;
    glm::vec2 MousePosition() const { return _pointer; }
    // Whether the pointer is somewhere on the screen (it has moved or pressed and not left).
    bool PointerPresent() const { return _pointerPresent; }
    // A key, mouse button or touch went down this frame. The keys the desktop window gives a
    // meaning of its own (IsWindowKey) do not count: F11 switches fullscreen and Escape backs out
    // (closes a popup), and neither may also start a level.
    bool AnyKeyDown() const { return _anyDown; }
    // F11 and Escape.
    static bool IsWindowKey(const std::string& key);
    // Some key or mouse button is held down.
    bool AnyKey() const { return !_keysHeld.empty() || !_buttonsHeld.empty(); }
    bool GetKeyDown(const std::string& key) const { return _keysDown.count(key) > 0; }
    bool GetKey(const std::string& key) const { return _keysHeld.count(key) > 0; }
    const std::vector<Touch>& Touches() const { return _touches; }
    // A virtual axis by name: "Vertical" reads up/w as +1 and down/s as -1; "Horizontal" likewise.
    float GetAxis(const std::string& name) const;
    glm::vec2 ScreenSize() const { return _screenSize; }

private:
    glm::vec2 _pointer{0.0f};
    bool _pointerPresent = false;
    glm::vec2 _screenSize{540.0f, 960.0f};
    glm::vec4 _safeInsets{0.0f};
    bool _anyDown = false;
    // A handful of buttons at most: small lists, which a tap leaves at their size (a set made a
    // node for every press).
    std::vector<int> _buttonsHeld, _buttonsDown, _buttonsUp;
    std::unordered_set<std::string> _keysHeld, _keysDown;
    std::vector<Touch> _touches;
    bool _focused = true;
    bool _focusLost = false, _focusGained = false;
    bool _suspended = false, _resumePending = false;
};

// The input of the running game, for game code. Nothing gets through while game input is
// suspended (the game is paused), except where the pointer is.
class Input {
public:
    // The running engine's input state; fails when no engine is running.
    static InputState& State();
    // The engine makes its input state the one the reads above see, and puts the previous one
    // back when it ends. Returns the previous one.
    static InputState* MakeCurrent(InputState* state);
    static bool GetMouseButtonDown(int button) { return Live() && State().GetMouseButtonDown(button); }
    static bool GetMouseButtonUp(int button) { return Live() && State().GetMouseButtonUp(button); }
    static bool GetMouseButton(int button) { return Live() && State().GetMouseButton(button); }
    static glm::vec2 MousePosition() { return State().MousePosition(); }
    static glm::vec2 ScreenSize() { return State().ScreenSize(); }
    static bool AnyKeyDown() { return Live() && State().AnyKeyDown(); }
    static bool AnyKey() { return Live() && State().AnyKey(); }
    static bool GetKeyDown(const std::string& key) { return Live() && State().GetKeyDown(key); }
    static bool GetKey(const std::string& key) { return Live() && State().GetKey(key); }
    static float GetAxis(const std::string& name) { return Live() ? State().GetAxis(name) : 0.0f; }
    static const std::vector<Touch>& Touches();
    static int TouchCount() { return static_cast<int>(Touches().size()); }

private:
    static bool Live() { return !State().GameInputSuspended(); }
};

} // namespace engine
