#include "engine/input/SdlInput.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>
#include <optional>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__
namespace {
// The page's latest report of its safe area, in CSS pixels (the window's units).
// process-wide: the page's last report; a page runs one game
std::optional<glm::vec4> g_pageSafeInsets;
} // namespace
#endif

SdlInput::SdlInput(InputState& state) : _state(state) {}

void SdlInput::SetWindowMetrics(glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    _windowSize = glm::max(glm::vec2(windowSize), glm::vec2(1.0f));
    _drawableSize = glm::max(glm::vec2(drawableSize), glm::vec2(1.0f));
    _state.SetScreenSize(_drawableSize);
    ApplySafeInsets();
}

void SdlInput::SetWindowSafeInsets(glm::vec4 leftBottomRightTop) {
    _hasSafeInsets = true;
    _windowSafeInsets = leftBottomRightTop;
    ApplySafeInsets();
}

void SdlInput::ApplySafeInsets() {
    if (!_hasSafeInsets) return;
    glm::vec2 ratio = _drawableSize / _windowSize;
    _state.SetSafeInsets(_windowSafeInsets * glm::vec4(ratio.x, ratio.y, ratio.x, ratio.y));
}

void SdlInput::SetWindowMetrics(SDL_Window* window) {
    if (!window) return;
    glm::ivec2 w, d;
    SDL_GetWindowSize(window, &w.x, &w.y);
    SDL_GL_GetDrawableSize(window, &d.x, &d.y);
    SetWindowMetrics(w, d);
}

glm::vec2 SdlInput::WindowToScreen(glm::vec2 p) const {
    glm::vec2 ratio = _drawableSize / _windowSize;
    // Row 0 of the window is the top drawable row, drawable height - 1 from the bottom, so a
    // press on the very top or bottom row still lands inside a full-screen rectangle.
    return {p.x * ratio.x, _drawableSize.y - 1.0f - p.y * ratio.y};
}

glm::vec2 SdlInput::NormalisedToScreen(glm::vec2 n) const {
    glm::vec2 p(n.x * _drawableSize.x, (1.0f - n.y) * _drawableSize.y);
    return glm::clamp(p, glm::vec2(0.0f), _drawableSize - 1.0f);
}

std::string SdlInput::KeyName(SDL_Keycode key) {
    std::string name = SDL_GetKeyName(key);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

void SdlInput::BeginFrame() {
    _state.BeginFrame();
#ifdef __EMSCRIPTEN__
    if (g_pageSafeInsets && (!_hasSafeInsets || *g_pageSafeInsets != _windowSafeInsets))
        SetWindowSafeInsets(*g_pageSafeInsets);
#endif
    // Same ageing as the state's own: ended touches go, the rest stand still until they move.
    for (size_t i = _touches.size(); i-- > 0;) {
        if (_touches[i].phase == TouchPhase::Ended || _touches[i].phase == TouchPhase::Canceled) {
            _touches.erase(_touches.begin() + static_cast<long>(i));
            _fingers.erase(_fingers.begin() + static_cast<long>(i));
        }
    }
    for (size_t i = 0; i < _touches.size(); ++i) {
        _touches[i].phase = _fingers[i].endPending ? TouchPhase::Ended : TouchPhase::Stationary;
        _fingers[i].endPending = false;
    }
}

void SdlInput::EndFrame() { _state.SetTouches(_touches); }

int SdlInput::FreeFingerId() const {
    for (int id = 0;; ++id) {
        bool used = std::any_of(_touches.begin(), _touches.end(), [id](const Touch& t) { return t.fingerId == id; });
        if (!used) return id;
    }
}

Touch* SdlInput::FindTouch(SDL_FingerID sdlId) {
    for (size_t i = 0; i < _fingers.size(); ++i)
        if (_fingers[i].sdlId == sdlId && _touches[i].phase != TouchPhase::Ended && !_fingers[i].endPending)
            return &_touches[i];
    return nullptr;
}

void SdlInput::FingerDown(const SDL_TouchFingerEvent& e) {
    if (FindTouch(e.fingerId)) return; // a repeated down for a finger already down
    bool noneDown = true;
    for (size_t i = 0; i < _touches.size(); ++i)
        if (_touches[i].phase != TouchPhase::Ended && !_fingers[i].endPending) noneDown = false;
    Touch t;
    t.fingerId = FreeFingerId();
    t.position = NormalisedToScreen({e.x, e.y});
    t.phase = TouchPhase::Began;
    _touches.push_back(t);
    _fingers.push_back({e.fingerId, false});
    if (noneDown && _primaryFinger < 0) {
        _primaryFinger = t.fingerId;
        _state.PointerDown(t.position, 0);
    }
}

void SdlInput::FingerMotion(const SDL_TouchFingerEvent& e) {
    Touch* t = FindTouch(e.fingerId);
    if (!t) return;
    t->position = NormalisedToScreen({e.x, e.y});
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
    if (t->fingerId == _primaryFinger) _state.PointerMove(t->position);
}

void SdlInput::FingerUp(const SDL_TouchFingerEvent& e) {
    Touch* t = FindTouch(e.fingerId);
    if (!t) return;
    t->position = NormalisedToScreen({e.x, e.y});
    size_t index = static_cast<size_t>(t - _touches.data());
    if (t->phase == TouchPhase::Began) _fingers[index].endPending = true;
    else t->phase = TouchPhase::Ended;
    if (t->fingerId == _primaryFinger) {
        _state.PointerUp(t->position, 0);
        // A lifted finger is not hovering anywhere, unlike a mouse left where it was.
        _state.PointerLeave();
        _primaryFinger = -1;
    }
}

void SdlInput::WindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        SDL_Window* window = SDL_GetWindowFromID(e.windowID);
        if (window) {
            SetWindowMetrics(window);
        } else {
            // No such window (a replayed event): keep the last pixel density.
            glm::vec2 ratio = _drawableSize / _windowSize;
            glm::ivec2 size(e.data1, e.data2);
            SetWindowMetrics(size, glm::ivec2(glm::vec2(size) * ratio + 0.5f));
        }
        break;
    }
    case SDL_WINDOWEVENT_LEAVE: _state.PointerLeave(); break;
    // Covered, minimised or left: the game has lost the screen (and lets go of everything).
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN: _state.LoseFocus(); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN: _state.GainFocus(); break;
    case SDL_WINDOWEVENT_CLOSE: _quit = true; break;
    default: break;
    }
}

namespace {
// Screen touches only. A laptop trackpad reports fingers too (relative to the pad, not the
// window); taken as touches, resting fingers would press the pointer. Unknown devices (replayed
// events) count as screens.
bool FromScreen(const SDL_TouchFingerEvent& e) {
    if (e.touchId == SDL_MOUSE_TOUCHID) return false;
    // Asking SDL about a device it does not know (or before video is up) crashes inside SDL.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return true;
    for (int i = 0, n = SDL_GetNumTouchDevices(); i < n; ++i) {
        if (SDL_GetTouchDevice(i) != e.touchId) continue;
        SDL_TouchDeviceType type = SDL_GetTouchDeviceType(e.touchId);
        return type != SDL_TOUCH_DEVICE_INDIRECT_ABSOLUTE && type != SDL_TOUCH_DEVICE_INDIRECT_RELATIVE;
    }
    return true;
}
} // namespace

void SdlInput::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const SDL_MouseButtonEvent& b = event.button;
        if (b.which == SDL_TOUCH_MOUSEID) return;
        int button = b.button == SDL_BUTTON_LEFT     ? 0
                     : b.button == SDL_BUTTON_RIGHT  ? 1
                     : b.button == SDL_BUTTON_MIDDLE ? 2
                                                     : -1;
        if (button < 0) return;
        glm::vec2 p = WindowToScreen({static_cast<float>(b.x), static_cast<float>(b.y)});
        if (event.type == SDL_MOUSEBUTTONDOWN) _state.PointerDown(p, button);
        else _state.PointerUp(p, button);
        break;
    }
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) return;
        _state.PointerMove(WindowToScreen({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)}));
        break;
    case SDL_FINGERDOWN:
        if (FromScreen(event.tfinger)) FingerDown(event.tfinger);
        break;
    case SDL_FINGERMOTION:
        if (FromScreen(event.tfinger)) FingerMotion(event.tfinger);
        break;
    case SDL_FINGERUP:
        if (FromScreen(event.tfinger)) FingerUp(event.tfinger);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (event.key.repeat) return;
        std::string name = KeyName(event.key.keysym.sym);
        if (name.empty()) return;
        if (event.type == SDL_KEYDOWN) _state.KeyDown(name);
        else _state.KeyUp(name);
        break;
    }
    case SDL_WINDOWEVENT: WindowEvent(event.window); break;
    // A phone or a browser tab sends the app to the background and back.
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND: _state.LoseFocus(); break;
    case SDL_APP_DIDENTERFOREGROUND: _state.GainFocus(); break;
    case SDL_QUIT: _quit = true; break;
    default: break;
    }
}

} // namespace engine

#ifdef __EMSCRIPTEN__
// BrowserSafeArea.js calls this with env(safe-area-inset-*) whenever it changes; the next frame
// lays the interface out for it.
extern "C" EMSCRIPTEN_KEEPALIVE void hoophop_SetSafeInsets(float left, float bottom, float right, float top) {
    engine::g_pageSafeInsets = glm::vec4(left, bottom, right, top);
}
#endif
