// Cost of one play-like frame (about 60 lit meshes, blob shadows, UI rects and two labels) at
// 540x960 off-screen on the software rasteriser, against the fair floor: a bare GL loop drawing
// the same picture (the same lighting, shadows, rectangles and glyph quads) with minimal shaders
// and none of the renderer's machinery; and the time from start to the first frame on screen.
// HH_BENCH_SCREENSHOT and HH_BENCH_FLOOR_SCREENSHOT write each one's picture, to compare.
// Goals: the renderer within 1.15x of the floor, 60+ fps; start-up reported.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support/BareGlLoop.h"
#include "bench/support/PlayScene.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

// As close to process start as a static can get; /proc gives the true start, to 10 ms.
const Clock::time_point STATIC_INIT = Clock::now();

double SecondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string field;
    for (int i = 0; i < 22 && stat >> field; ++i) {}
    std::ifstream uptime("/proc/uptime");
    double up = 0.0;
    uptime >> up;
    return up - std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Start to first frame: window, context, shaders, meshes, fonts and the glyphs the first frame
// shows, then the swap. The first iteration also reports the time since the process started.
void BM_StartupToFirstFrame(benchmark::State& state) {
    engine::Window::UseOffscreenSurface();
    Log::SetConsoleEnabled(false);
    bool first = true;
    for (auto _ : state) {
        Window window;
        Renderer renderer;
        WindowSettings settings;
        settings.vsync = false;
        if (!window.Open(settings) || !renderer.Init()) {
            state.SkipWithError("no off-screen GL 3.3 context");
            return;
        }
        bench::DrawPlayFrame(renderer, bench::PlayScene(), bench::PlayCamera());
        window.SwapBuffers();
        glFinish();
        if (first) {
            first = false;
            state.counters["since_static_init_ms"] =
                std::chrono::duration<double, std::milli>(Clock::now() - STATIC_INIT).count();
            state.counters["since_process_start_ms"] = SecondsSinceProcessStart() * 1000.0;
        }
        renderer.Shutdown();
        window.Close();
    }
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_RendererPlayFrame(benchmark::State& state) {
    engine::Window::UseOffscreenSurface();
    Window window;
    Renderer renderer;
    WindowSettings settings;
    settings.vsync = false;
    if (!window.Open(settings) || !renderer.Init()) {
        state.SkipWithError("no off-screen GL 3.3 context");
        return;
    }
    auto scene = bench::PlayScene();
    Camera cam = bench::PlayCamera();
    bench::DrawPlayFrame(renderer, scene, cam); // bake the label sizes outside the timing
    glFinish();
    if (const char* path = std::getenv("HH_BENCH_SCREENSHOT")) Screenshot::ReadPixels().SavePng(path);
    for (auto _ : state) {
        bench::DrawPlayFrame(renderer, scene, cam);
        window.SwapBuffers();
        glFinish();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = renderer.Stats().drawCalls;
    state.counters["meshes"] = renderer.Stats().meshInstances;
    renderer.Shutdown();
}
BENCHMARK(BM_RendererPlayFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The floor: the same picture drawn as plainly as GL allows (bench/support/BareGlLoop).
void BM_BareGlLoop(benchmark::State& state) {
    engine::Window::UseOffscreenSurface();
    Window window;
    WindowSettings settings;
    settings.vsync = false;
    if (!window.Open(settings)) {
        state.SkipWithError("no off-screen GL 3.3 context");
        return;
    }
    bench::BareGlLoop bare;
    if (!bare.Init(window.DrawableSize())) {
        state.SkipWithError("bare shader");
        return;
    }
    bare.DrawFrame();
    glFinish();
    if (const char* path = std::getenv("HH_BENCH_FLOOR_SCREENSHOT")) Screenshot::ReadPixels().SavePng(path);
    for (auto _ : state) {
        bare.DrawFrame();
        window.SwapBuffers();
        glFinish();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BareGlLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace
