#include "engine/render/Window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

// SDL video and one hold on the GL library are taken by the first window and kept for the life of
// the process. Without the hold SDL unloads the driver with the last window; Mesa's driver does
// not unload cleanly (its one-time allocations show as leaks under the sanitizer, its threads
// linger) and a reopen would pay the whole driver start-up again.
bool HoldVideo(std::string& why) {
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
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (settings.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    _window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               settings.width, settings.height, flags);
    if (!_window) return fail(std::string("window: ") + SDL_GetError());

    _context = SDL_GL_CreateContext(_window);
    if (!_context) return fail(std::string("context: ") + SDL_GetError());
    if (SDL_GL_MakeCurrent(_window, _context) != 0) return fail(std::string("make current: ") + SDL_GetError());

    // Drivers may hand back an older or compatibility context without complaint; check what we got.
    int version = epoxy_gl_version();
    if (version < 33 || !epoxy_is_desktop_gl()) {
        const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        return fail(std::string("driver gives only ") + (v ? v : "an unknown version"));
    }

    _fullscreen = settings.fullscreen;
    SetVsync(settings.vsync);
    return true;
}

void Window::Close() {
    if (_context) {
        SDL_GL_MakeCurrent(_window, nullptr);
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
        _context = nullptr;
    }
    if (_window) {
        SDL_DestroyWindow(_window);
        _window = nullptr;
    }

}

void Window::SwapBuffers() {
    if (_window) SDL_GL_SwapWindow(_window);
}

bool Window::SetVsync(bool on) {
    if (!_context) return false;
    bool ok = SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
    _vsync = ok ? on : false;
    return ok;
}

void Window::SetFullscreen(bool on) {
    if (!_window || on == _fullscreen) return;
    if (SDL_SetWindowFullscreen(_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
        _fullscreen = on;
    } else {
        Log::Error(std::string("Window: fullscreen switch refused: ") + SDL_GetError());
    }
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

} // namespace engine
