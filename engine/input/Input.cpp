/*
 * Keeps the pointer, key, touch and focus state that events change and queries read. Down and up
 * edges last one frame: BeginFrame clears them and so must run before that frame's events, while
 * held keys and buttons carry over until a release or a loss of focus. Input's static reads reach
 * the state through one process-wide pointer, which MakeCurrent has to set first.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <utility>

#include "engine/core/Errors.h"

namespace engine {

namespace {

// process-wide: the scoped current context, opened and closed by the running engine
InputState* g_current = nullptr;

bool Holds(const std::vector<int>& buttons, int button) {
    return std::find(buttons.begin(), buttons.end(), button) != buttons.end();
}

void Add(std::vector<int>& buttons, int button) {
    if (!Holds(buttons, button)) buttons.push_back(button);
}

// True when the button was there.
bool Take(std::vector<int>& buttons, int button) { return std::erase(buttons, button) > 0; }

} // namespace

void InputState::BeginFrame() {
    _anyDown = false;
    _buttonsDown.clear();
    _buttonsUp.clear();
    _keysDown.clear();
    _focusLost = _focusGained = false;
    if (_resumePending) _suspended = _resumePending = false;
    // Touches that ended last frame are gone; the rest are stationary until told otherwise.
    std::erase_if(_touches,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : _touches) t.phase = TouchPhase::Stationary;
}

void InputState::PointerDown(glm::vec2 position, int button) {
    _pointer = position;
    _pointerPresent = true;
    // Tested before the button joins the held list; the other way round no press would give a down
    // edge. A repeated press while held gives no second edge, yet still sets _anyDown.
    if (!Holds(_buttonsHeld, button)) Add(_buttonsDown, button);
    Add(_buttonsHeld, button);
    _anyDown = true;
}

void InputState::PointerUp(glm::vec2 position, int button) {
    _pointer = position;
    _pointerPresent = true;
    // A release with no press on record, as after ReleaseAll, gives no up edge.
    if (Take(_buttonsHeld, button)) Add(_buttonsUp, button);
}

void InputState::PointerMove(glm::vec2 position) {
    _pointer = position;
    _pointerPresent = true;
}

void InputState::ReleaseAll() {
    _buttonsHeld.clear();
    _keysHeld.clear();
}

bool InputState::IsWindowKey(const std::string& key) { return key == "f11" || key == "escape"; }

void InputState::LoseFocus() {
    // Comes before the early return, so a repeated call also lets go of presses that arrived while
    // focus was already lost.
    ReleaseAll();
    if (!_focused) return;
    _focused = false;
    _focusLost = true;
}

void InputState::GainFocus() {
    if (_focused) return;
    _focused = true;
    _focusGained = true;
}

void InputState::KeyDown(const std::string& key) {
    if (!_keysHeld.count(key)) _keysDown.insert(key);
    _keysHeld.insert(key);
    if (!IsWindowKey(key)) _anyDown = true;
}

void InputState::KeyUp(const std::string& key) { _keysHeld.erase(key); }

bool InputState::GetMouseButtonDown(int button) const { return Holds(_buttonsDown, button); }
bool InputState::GetMouseButtonUp(int button) const { return Holds(_buttonsUp, button); }
bool InputState::GetMouseButton(int button) const { return Holds(_buttonsHeld, button); }

float InputState::GetAxis(const std::string& name) const {
    auto held = [this](const char* a, const char* b) { return GetKey(a) || GetKey(b); };
    // Opposite keys cancel out: up with s gives 1 - 1 = 0, while up with w is still 1.
    if (name == "Vertical") return (held("up", "w") ? 1.0f : 0.0f) - (held("down", "s") ? 1.0f : 0.0f);
    if (name == "Horizontal") return (held("right", "d") ? 1.0f : 0.0f) - (held("left", "a") ? 1.0f : 0.0f);
    return 0.0f;
}

const std::vector<Touch>& Input::Touches() {
    // Static, so the returned reference stays valid after the call.
    static const std::vector<Touch> none;
    return Live() ? State().Touches() : none;
}

InputState& Input::State() {
    if (!g_current) throw Failure("no engine is running");
    return *g_current;
}

InputState* Input::MakeCurrent(InputState* state) { return std::exchange(g_current, state); }

} // namespace engine
