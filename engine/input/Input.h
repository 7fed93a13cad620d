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
    std::unordered_set<int> _buttonsHeld, _buttonsDown, _buttonsUp;
    std::unordered_set<std::string> _keysHeld, _keysDown;
    std::vector<Touch> _touches;
};

// The input of the running game, for game code.
class Input {
public:
    static InputState& State();
    static bool GetMouseButtonDown(int button) { return State().GetMouseButtonDown(button); }
    static bool GetMouseButton(int button) { return State().GetMouseButton(button); }
    static glm::vec2 MousePosition() { return State().MousePosition(); }
    static bool AnyKeyDown() { return State().AnyKeyDown(); }
    static bool GetKeyDown(const std::string& key) { return State().GetKeyDown(key); }
    static bool GetKey(const std::string& key) { return State().GetKey(key); }
    static float GetAxis(const std::string& name) { return State().GetAxis(name); }
    static const std::vector<Touch>& Touches() { return State().Touches(); }
    static int TouchCount() { return static_cast<int>(State().Touches().size()); }
};

} // namespace engine
