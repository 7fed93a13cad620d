#include "engine/render/Window.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include "engine/render/GlApi.h"

#include <cstdlib>
#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/Log.h"

namespace engine {

namespace {

#ifndef __EMSCRIPTEN__
// A frame that takes longer than this is not waited for any more (a hung driver must not hang
// the game); the next frame's wait catches up. A page never waits: the browser paces frames.
constexpr GLuint64 FRAME_FENCE_TIMEOUT_NS = 1'000'000'000;
#endif

// SDL video and one hold on the GL library are taken by the first window and kept for the life of
// the process. Without the hold SDL unloads the driver with the last window; Mesa's driver does
// not unload cleanly (its one-time allocations show as leaks under the sanitizer, its threads
// linger) and a reopen would pay the whole driver start-up again.
bool HoldVideo(std::string& why) {
    // process-wide: the hold on the video driver is kept for the process's life on purpose (above)
    static bool held = false;
    if (held && SDL_WasInit(SDL_INIT_VIDEO)) return true;
    held = false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = std::string("video: ") + SDL_GetError();
        return false;
    }
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
        why = std::string("GL library: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    held = true;
    return true;
}

} // namespace

Window::~Window() { Close(); }

bool Window::Open(const WindowSettings& settings) {
    Close();
    _quitRequested = false;
    auto fail = [this](const std::string& why) {
        Log::Error("Window: cannot open an OpenGL 3.3 core window: " + why);
        Close();
        return false;
    };

    std::string why;
    if (!HoldVideo(why)) return fail(why);
#ifdef __EMSCRIPTEN__
    // WebGL 2 is GL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL;
    int width = settings.width, height = settings.height;
#ifdef __EMSCRIPTEN__
    // In a page the window is the canvas, and it fills the viewport: its size in CSS pixels is
    // the window size, the device pixel ratio makes the drawable size, and SDL follows the
    // viewport as it changes (the phone turning, the address bar folding away).
    // JavaScript inside: the C++ formatter would break it.
    // clang-format off
    width = EM_ASM_INT({ return window.innerWidth; });
    height = EM_ASM_INT({ return window.innerHeight; });
    // clang-format on
#endif
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (settings.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    _window =
        SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!_window) return fail(std::string("window: ") + SDL_GetError());

    _context = SDL_GL_CreateContext(_window);
    if (!_context) return fail(std::string("context: ") + SDL_GetError());
    if (SDL_GL_MakeCurrent(_window, _context) != 0) return fail(std::string("make current: ") + SDL_GetError());

#ifndef __EMSCRIPTEN__
    // Drivers may hand back an older or compatibility context without complaint; check what we got.
    int version = epoxy_gl_version();
    if (version < 33 || !epoxy_is_desktop_gl()) {
        const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        return fail(std::string("driver gives only ") + (v ? v : "an unknown version"));
    }
#endif

    _fullscreen = settings.fullscreen;
    SetVsync(settings.vsync);
    return true;
}

void Window::Close() {
    if (_context) {
        if (_frameFence) glDeleteSync(static_cast<GLsync>(_frameFence));
        _frameFence = nullptr;
        SDL_GL_MakeCurrent(_window, nullptr);
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
        _context = nullptr;
    }
    if (_window) {
        SDL_DestroyWindow(_window);
        _window = nullptr;
        // What is still queued was this window's (its losing focus and hiding as it went, a
        // last key or click): the next window opened in this process must not hear it, or its
        // game would begin paused.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
}

void Window::SwapBuffers() {
    if (!_window) return;
    SDL_GL_SwapWindow(_window);
#ifndef __EMSCRIPTEN__
    // A swap alone does not make the driver finish a frame: on the off-screen surface (a pbuffer
    // on the software rasteriser) nothing is ever presented, so frame after frame of queued work
    // piles up in memory. So every frame ends with a fence, and each swap waits for the fence of
    // the frame before it: at most one frame is in flight on every surface, and the CPU still
    // prepares frame N+1 while the rasteriser finishes frame N.
    if (_frameFence) {
        auto previous = static_cast<GLsync>(_frameFence);
        glClientWaitSync(previous, GL_SYNC_FLUSH_COMMANDS_BIT, FRAME_FENCE_TIMEOUT_NS);
        glDeleteSync(previous);
    }
    _frameFence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
#endif
    // In a page the browser presents the canvas after every animation frame and finishes its
    // work itself; WebGL would refuse a wait on a fence anyway.
}

bool Window::SetVsync(bool on) {
    if (!_context) return false;
    bool ok = SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
    _vsync = ok ? on : false;
    return ok;
}

void Window::ForgetLostWindowManager() {
    if (!_window || !_fullscreen || _coveringDisplay || HasWindowManager()) return;
    // SDL still holds its fullscreen flag: it would keep sizing the window's frame for the whole
    // display whatever the window itself does. Leaving fullscreen with nothing to ask only
    // clears SDL's books.
    glm::ivec2 size(0);
    SDL_GetWindowSize(_window, &size.x, &size.y);
    SDL_Rect bounds{0, 0, 0, 0};
    int display = SDL_GetWindowDisplayIndex(_window);
    bool covering =
        display >= 0 && SDL_GetDisplayBounds(display, &bounds) == 0 && size.x >= bounds.w && size.y >= bounds.h;
    SDL_SetWindowFullscreen(_window, 0);
    if (covering) {
        // A manager killed outright hands nothing back: the window still covers the display, so
        // it stays fullscreen, now the way it is done by hand.
        SDL_SetWindowBordered(_window, SDL_FALSE);
        SDL_SetWindowPosition(_window, bounds.x, bounds.y);
        SDL_SetWindowSize(_window, bounds.w, bounds.h);
        _coveringDisplay = true;
        return;
    }
    // A manager that quit in order gave the window back its windowed place and size.
    _fullscreen = false;
}

void Window::SetFullscreen(bool on) {
    ForgetLostWindowManager();
    if (!_window || on == _fullscreen) return;
    if (on && !HasWindowManager()) {
        SDL_Rect bounds;
        int display = SDL_GetWindowDisplayIndex(_window);
        if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0) {
            Log::Error(std::string("Window: fullscreen switch refused: ") + SDL_GetError());
            return;
        }
        SDL_GetWindowPosition(_window, &_windowedX, &_windowedY);
        SDL_GetWindowSize(_window, &_windowedW, &_windowedH);
        SDL_SetWindowBordered(_window, SDL_FALSE);
        SDL_SetWindowPosition(_window, bounds.x, bounds.y);
        SDL_SetWindowSize(_window, bounds.w, bounds.h);
        _coveringDisplay = true;
        _fullscreen = true;
        return;
    }
    if (!on && _coveringDisplay) {
        SDL_SetWindowBordered(_window, SDL_TRUE);
        SDL_SetWindowSize(_window, _windowedW, _windowedH);
        SDL_SetWindowPosition(_window, _windowedX, _windowedY);
        _coveringDisplay = false;
        _fullscreen = false;
        return;
    }
    if (on) {
        // Where to put the window back should the manager quit while it is fullscreen.
        SDL_GetWindowPosition(_window, &_windowedX, &_windowedY);
        SDL_GetWindowSize(_window, &_windowedW, &_windowedH);
    }
    if (SDL_SetWindowFullscreen(_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
        _fullscreen = on;
    } else {
        Log::Error(std::string("Window: fullscreen switch refused: ") + SDL_GetError());
    }
}

namespace {
#if defined(SDL_VIDEO_DRIVER_X11)
// A BadWindow from asking after a window that is gone must not end the program (Xlib's own
// handler exits): while a probe runs, X errors are only counted.
// process-wide: Xlib's error handler is handed no context of ours; one probe's count, reset by each
int g_probeErrors = 0;
int CountProbeError(void*, void*) {
    ++g_probeErrors;
    return 0;
}
#endif
} // namespace

bool Window::HasWindowManager() const {
    if (!_window) return true;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(_window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
#if defined(SDL_VIDEO_DRIVER_X11)
    // libX11 is already loaded by SDL's X11 driver; its few calls are looked up the same way,
    // so the game links no X library of its own.
    // process-wide: a library loaded once, holding nothing of a game
    static void* x11 = SDL_LoadObject("libX11.so.6");
    if (!x11) return true;
    using InternAtom = unsigned long (*)(void*, const char*, int);
    using GetWindowProperty = int (*)(void*, unsigned long, unsigned long, long, long, int, unsigned long,
                                      unsigned long*, int*, unsigned long*, unsigned long*, unsigned char**);
    using Free = int (*)(void*);
    using DefaultRoot = unsigned long (*)(void*);
    using ErrorHandler = int (*)(void*, void*);
    using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
    using Sync = int (*)(void*, int);
    auto internAtom = reinterpret_cast<InternAtom>(SDL_LoadFunction(x11, "XInternAtom"));
    auto getProperty = reinterpret_cast<GetWindowProperty>(SDL_LoadFunction(x11, "XGetWindowProperty"));
    auto xfree = reinterpret_cast<Free>(SDL_LoadFunction(x11, "XFree"));
    auto defaultRoot = reinterpret_cast<DefaultRoot>(SDL_LoadFunction(x11, "XDefaultRootWindow"));
    auto setErrorHandler = reinterpret_cast<SetErrorHandler>(SDL_LoadFunction(x11, "XSetErrorHandler"));
    auto sync = reinterpret_cast<Sync>(SDL_LoadFunction(x11, "XSync"));
    if (!internAtom || !getProperty || !xfree || !defaultRoot || !setErrorHandler || !sync) return true;
    void* display = info.info.x11.display;
    unsigned long atom = internAtom(display, "_NET_SUPPORTING_WM_CHECK", 1);
    if (atom == 0) return false; // the atom was never made: nothing has ever announced itself
    // The window a property names (format 32), or 0 when the property is missing or unreadable.
    auto checkWindow = [&](unsigned long on) {
        unsigned long type = 0, items = 0, after = 0, named = 0;
        int format = 0;
        unsigned char* data = nullptr;
        constexpr unsigned long ANY_PROPERTY_TYPE = 0;
        int status = getProperty(display, on, atom, 0, 1, 0, ANY_PROPERTY_TYPE, &type, &format, &items, &after, &data);
        if (status == 0 && data && items > 0 && format == 32) named = *reinterpret_cast<unsigned long*>(data);
        if (data) xfree(data);
        return named;
    };
    // A manager that quits leaves the root's property behind, naming a window that is gone; a
    // live one keeps that window, and it names itself (the desktop standard's check).
    unsigned long child = checkWindow(defaultRoot(display));
    if (child == 0) return false;
    sync(display, 0);
    g_probeErrors = 0;
    ErrorHandler previous = setErrorHandler(&CountProbeError);
    unsigned long self = checkWindow(child);
    sync(display, 0);
    setErrorHandler(previous);
    return g_probeErrors == 0 && self == child;
#else
    return true;
#endif
}

int Window::PollEvents(const EventCallback& onEvent) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return 0;
    int count = 0;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) _quitRequested = true;
        if (onEvent) onEvent(e);
        ++count;
    }
    return count;
}

glm::ivec2 Window::WindowSize() const {
    glm::ivec2 s(0);
    if (_window) SDL_GetWindowSize(_window, &s.x, &s.y);
    return s;
}

glm::ivec2 Window::DrawableSize() const {
    glm::ivec2 s(0);
    if (_window) SDL_GL_GetDrawableSize(_window, &s.x, &s.y);
    return s;
}

void Window::UseOffscreenSurface() {
    static const std::string runtimeDir = [] {
        char pattern[] = "/tmp/hh_offscreen_XXXXXX";
        const char* dir = mkdtemp(pattern);
        return std::string(dir ? dir : "/tmp");
    }();
    setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

} // namespace engine
