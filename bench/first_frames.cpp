// The game's first frames in a new window against its steady ones: the real content, laid out
// and drawn (scene and interface) as the game draws them, each frame timed whole (logic, drawing
// and the swap that keeps one frame in flight). A stutter here is what a player sees as the game
// comes up. The surface is SDL's choice: a window on $DISPLAY, or SDL_VIDEODRIVER=offscreen
// (also taken when there is no display).
// Goal: the second frame at most 1.5x a steady frame.
//
//     bench_first_frames [RUNS]     (default 5; min / median / max over the runs)
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/support/HeadlessGame.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Window.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int FRAMES = 90, STEADY_FROM = 45;

double Median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

struct Run {
    double init, first, second, third, steady;
};

bool OneRun(Run& out) {
    engine::Window window;
    engine::Renderer renderer;
    engine::WindowSettings settings;
    settings.vsync = false;
    if (!window.Open(settings)) return false;
    auto initStart = Clock::now();
    if (!renderer.Init()) return false;
    out.init = std::chrono::duration<double, std::milli>(Clock::now() - initStart).count();
    {
        engine::SceneRenderer scene3d(renderer);
        bench::HeadlessGame game(true, false, "/dev/null");
        engine::CanvasSystem& canvas = *game.Canvas();
        canvas.SetContentRoot(HOOPHOP_DATA_DIR);
        game.Input().SetScreenSize(glm::vec2(renderer.ViewportSize()));
        engine::Engine& engine = game.Engine();
        engine.AddRenderHook([&] {
            scene3d.DrawScene(engine.GetScene());
            canvas.Draw(engine.GetScene(), renderer);
            renderer.EndFrame();
            window.SwapBuffers();
        });
        std::vector<double> times;
        for (int i = 0; i < FRAMES; ++i) {
            auto start = Clock::now();
            window.PollEvents([](const SDL_Event&) {});
            engine.Frame();
            times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        glFinish();
        out.first = times[0];
        out.second = times[1];
        out.third = times[2];
        out.steady = Median(std::vector<double>(times.begin() + STEADY_FROM, times.end()));
    }
    renderer.Shutdown();
    window.Close();
    return true;
}

} // namespace

int main(int argc, char** argv) {
    int runs = argc > 1 ? std::atoi(argv[1]) : 5;
    if (runs < 1 || runs > 1000) {
        std::fprintf(stderr, "usage: %s [RUNS]   (1 to 1000)\n", argv[0]);
        return 2;
    }
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) engine::Window::UseOffscreenSurface();
    engine::Log::SetConsoleEnabled(false);
    std::vector<double> init, first, second, third, steady, ratio;
    for (int r = 0; r < runs; ++r) {
        Run run{};
        if (!OneRun(run)) {
            std::fprintf(stderr, "no GL 3.3 window\n");
            return 1;
        }
        init.push_back(run.init);
        first.push_back(run.first);
        second.push_back(run.second);
        third.push_back(run.third);
        steady.push_back(run.steady);
        ratio.push_back(run.second / run.steady);
    }
    auto row = [](const char* name, std::vector<double> v) {
        std::sort(v.begin(), v.end());
        std::printf("%-28s %9.2f %9.2f %9.2f\n", name, v.front(), v[v.size() / 2], v.back());
    };
    std::printf("%d runs of %d frames, %s; ms        min    median       max\n", runs, FRAMES,
                std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER") ? "X window" : "SDL's surface");
    row("renderer start (Init)", init);
    row("first frame", first);
    row("second frame", second);
    row("third frame", third);
    row("steady frame (median)", steady);
    row("second / steady (x)", ratio);
    return 0;
}
