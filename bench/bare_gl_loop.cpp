// The bare GL loop as a program of its own, so that its resident memory can be set beside the
// game's over the same number of frames on the same surface (bench/frame_memory.sh samples both):
// the play frame's picture (lit meshes, shadows, interface and labels) drawn with minimal shaders,
// one draw per object, swapped through the engine's Window like the game's frames. The surface is SDL's choice: a
// window on $DISPLAY, or SDL_VIDEODRIVER=offscreen.
//
//     bench_bare_gl_loop [FRAMES]     (default 10000)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/support/BareGlLoop.h"
#include "engine/render/Window.h"

int main(int argc, char** argv) {
    long frames = 10000;
    if (argc > 1) {
        char* end = nullptr;
        frames = std::strtol(argv[1], &end, 10);
        if (*end != '\0' || frames < 1 || frames > 10'000'000) {
            std::fprintf(stderr, "usage: %s [FRAMES]   (1 to 10000000)\n", argv[0]);
            return 2;
        }
    }
    engine::Window window;
    engine::WindowSettings settings;
    settings.vsync = false;
    if (!window.Open(settings)) return 1;
    bench::BareGlLoop bare;
    if (!bare.Init(window.DrawableSize())) return 1;
    for (long i = 0; i < frames; ++i) {
        window.PollEvents([](const SDL_Event&) {});
        bare.DrawFrame();
        window.SwapBuffers();
    }
    std::printf("bare GL loop: %ld frames\n", frames);
    return 0;
}
