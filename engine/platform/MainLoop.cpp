#include "engine/platform/MainLoop.h"

#include <cstdlib>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__
namespace {

struct BrowserLoop {
    std::function<bool()> frame;
    std::function<int()> finish;
    unsigned frames = 0;
    double workMs = 0.0; // time spent inside frames, without the waits between them
};

// The page reads these for its tests and for a person's curiosity: frames so far, when the
// first one was drawn (milliseconds since navigation started), and the time the frames took.
// JavaScript inside: the C++ formatter would break it.
// clang-format off
EM_JS(void, NoteFrame, (unsigned frames, double workMs), {
    if (frames === 1) Module.firstFrameAt = performance.now();
    Module.framesRun = frames;
    Module.frameWorkMs = workMs;
});
EM_JS(void, NoteExit, (int code), {
    Module.exitCode = code;
    if (Module.onGameExit) Module.onGameExit(code);
});
// clang-format on

void OneFrame(void* arg) {
    auto* loop = static_cast<BrowserLoop*>(arg);
    double start = emscripten_get_now();
    if (loop->frame()) {
        loop->workMs += emscripten_get_now() - start;
        NoteFrame(++loop->frames, loop->workMs);
        return;
    }
    emscripten_cancel_main_loop();
    int code = loop->finish();
    delete loop;
    NoteExit(code);
}

} // namespace

int MainLoop::Run(std::function<bool()> frame, std::function<int()> finish) {
    auto* loop = new BrowserLoop{std::move(frame), std::move(finish)};
    // 0 frames a second: the browser's animation frames. The call returns (no simulated
    // infinite loop), so main() ends and the page keeps running the frames.
    emscripten_set_main_loop_arg(OneFrame, loop, 0, false);
    return 0;
}

bool MainLoop::HostPacesFrames() { return true; }
bool MainLoop::DisplayAvailable() { return true; }

#else

int MainLoop::Run(std::function<bool()> frame, std::function<int()> finish) {
    while (frame()) {}
    return finish();
}

bool MainLoop::HostPacesFrames() { return false; }

bool MainLoop::DisplayAvailable() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && *driver) return true; // offscreen, x11, wayland... SDL decides
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

#endif

} // namespace engine
