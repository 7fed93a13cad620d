#pragma once
// The game's one window and its OpenGL 3.3 core context. It lives in render/ for now because the
// render tests link only hh_render; it belongs to platform/ once that module links SDL2 and epoxy.
// Under SDL_VIDEODRIVER=offscreen it opens with no display (EGL on the software rasteriser), which
// is how tests and screenshots run.
#include <functional>
#include <string>

#include <glm/glm.hpp>

struct SDL_Window;
union SDL_Event;

namespace engine {

struct WindowSettings {
    std::string title = "hoophop";
    int width = 540; // window units; portrait, as the game is laid out
    int height = 960;
    bool resizable = true;
    bool highDpi = true;
    bool fullscreen = false;
    bool vsync = true;
};

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window and makes its GL 3.3 core context current. On failure writes one line to
    // the error log, leaves nothing open behind and returns false.
    bool Open(const WindowSettings& settings = {});
    // Points SDL at its off-screen surface (no display needed; the context is the software
    // rasteriser's), with SDL's runtime folder a private temporary one. For tests and benchmarks:
    // call before the first window opens.
    static void UseOffscreenSurface();
    // Destroys context and window (SDL video itself stays up for the process, see Window.cpp).
    // Everything GL (the Renderer) must be gone before this.
    void Close();
    bool IsOpen() const { return _window != nullptr; }

    // Presents the frame and keeps at most one frame in flight (see Window.cpp).
    void SwapBuffers();
    // Returns false when the driver refuses the swap interval (off-screen runs have none).
    bool SetVsync(bool on);
    bool Vsync() const { return _vsync; }

    // Fullscreen on the window's display. A window manager does it when there is one; an X
    // server without one ignores the request (the frame would be drawn for the whole screen into
    // the unchanged window), so there the window itself is made borderless and moved and sized
    // over the display, and put back as it was on the way out.
    // A window manager that made the window fullscreen and then quit has handed it back at its
    // windowed place and size, so it counts as windowed from then on (and F11 makes it fullscreen
    // again, by hand).
    void SetFullscreen(bool on);
    void ToggleFullscreen() {
        ForgetLostWindowManager();
        SetFullscreen(!_fullscreen);
    }
    bool IsFullscreen() const { return _fullscreen; }
    // False only for an X display on which no window manager runs (no _NET_SUPPORTING_WM_CHECK
    // on the root window); other video drivers always have something that places windows.
    bool HasWindowManager() const;

    // Hands every pending SDL event, untouched, to the callback; input mapping is not done here.
    // A quit event is also remembered in QuitRequested(). Returns the number of events delivered.
    using EventCallback = std::function<void(const SDL_Event&)>;
    int PollEvents(const EventCallback& onEvent);
    bool QuitRequested() const { return _quitRequested; }

    // Window units (what the OS lays out) versus drawable pixels (what GL renders); they differ on
    // high-DPI screens. Rendering and the UI canvas use the drawable size.
    glm::ivec2 WindowSize() const;
    glm::ivec2 DrawableSize() const;

    SDL_Window* Handle() const { return _window; }

private:
    // Fullscreen granted by a window manager that has gone since: the window is windowed again
    // whatever SDL and the manager's leftover state on the window still say; both are put right.
    void ForgetLostWindowManager();

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    void* _frameFence = nullptr; // GLsync of the last swapped frame
    bool _fullscreen = false;
    bool _coveringDisplay = false; // fullscreen done by hand (no window manager)
    int _windowedX = 0, _windowedY = 0, _windowedW = 0, _windowedH = 0;
    bool _vsync = false;
    bool _quitRequested = false;
};

} // namespace engine
