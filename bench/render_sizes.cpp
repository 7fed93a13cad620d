// The play frame (bench/support/PlayScene) drawn at a phone's sizes off-screen on the software
// rasteriser, with the 3D scene at the window's own pixels and at the automatic render scale
// (settled first, as the game would be after a screen or two); and the first frames in a new
// window against a steady one.
// Goals: 1170x2532 at or under 12 ms with the automatic scale; at scale 1 at or under 0.75x the
// cost before the lighter shading; the second frame in a window at most 1.5x a steady frame.
//
//     bench_render_sizes --benchmark_repetitions=5   (min, median and max of each are reported)
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/support/PlayScene.h"
#include "engine/core/Log.h"
#include "engine/render/RenderScale.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

bool Open(benchmark::State& state, Window& window, Renderer& renderer, glm::ivec2 size) {
    Window::UseOffscreenSurface();
    Log::SetConsoleEnabled(false);
    WindowSettings settings;
    settings.width = size.x;
    settings.height = size.y;
    settings.vsync = false;
    if (window.Open(settings) && renderer.Init()) return true;
    state.SkipWithError("no off-screen GL 3.3 context");
    return false;
}

// Frames as the game draws them: no finish of its own, the swap keeps one frame in flight.
double TimedFrame(Renderer& r, Window& w, const std::vector<bench::PlaySceneMesh>& scene, const Camera& cam) {
    auto start = Clock::now();
    bench::DrawPlayFrame(r, scene, cam);
    w.SwapBuffers();
    return Since(start);
}

// Args: width, height, automatic (0 for the window's own pixels).
void BM_PlayFrameAtSize(benchmark::State& state) {
    Window window;
    Renderer renderer;
    if (!Open(state, window, renderer, {static_cast<int>(state.range(0)), static_cast<int>(state.range(1))})) return;
    auto scene = bench::PlayScene();
    Camera cam = bench::PlayCamera();
    RenderScale scale = state.range(2) ? RenderScale::Automatic() : RenderScale();
    // Settle the automatic scale as a run of the game would, one rest moment after another,
    // until one leaves it where it is.
    for (int rest = 0; rest < 12; ++rest) {
        for (int i = 0; i < RenderScale::SETTLE_FRAMES + RenderScale::MIN_FRAMES; ++i)
            scale.NoteFrame(TimedFrame(renderer, window, scene, cam));
        if (!scale.AtRest()) break;
        renderer.SetSceneScale(scale.Scale());
    }
    TimedFrame(renderer, window, scene, cam);
    glFinish();
    for (auto _ : state) {
        bench::DrawPlayFrame(renderer, scene, cam);
        window.SwapBuffers();
        glFinish();
    }
    state.counters["scale"] = renderer.SceneScale();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    renderer.Shutdown();
}
BENCHMARK(BM_PlayFrameAtSize)
    ->ArgNames({"w", "h", "auto"})
    ->Args({540, 960, 0})
    ->Args({1080, 1920, 0})
    ->Args({1170, 2532, 0})
    ->Args({1170, 2532, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });

// A new window's first frames against its steady ones, at the game's own window size: what a
// player sees as a stutter as the game comes up. Each iteration opens a window of its own.
void BM_FirstFramesInAWindow(benchmark::State& state) {
    constexpr int FRAMES = 40, STEADY_FROM = 20;
    std::vector<double> second, steady, ratio;
    for (auto _ : state) {
        Window window;
        Renderer renderer;
        if (!Open(state, window, renderer, {540, 960})) return;
        auto scene = bench::PlayScene();
        Camera cam = bench::PlayCamera();
        std::vector<double> times;
        for (int i = 0; i < FRAMES; ++i) times.push_back(TimedFrame(renderer, window, scene, cam));
        glFinish();
        std::vector<double> tail(times.begin() + STEADY_FROM, times.end());
        std::nth_element(tail.begin(), tail.begin() + static_cast<long>(tail.size() / 2), tail.end());
        const double median = tail[tail.size() / 2];
        second.push_back(times[1]);
        steady.push_back(median);
        ratio.push_back(times[1] / median);
        renderer.Shutdown();
        window.Close();
    }
    auto mid = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    state.counters["second_ms"] = mid(second);
    state.counters["steady_ms"] = mid(steady);
    state.counters["second_over_steady"] = mid(ratio);
}
BENCHMARK(BM_FirstFramesInAWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(6);

} // namespace
