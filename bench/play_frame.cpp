// Frames of play in a built level of the real content: game logic and physics together, with
// 0, 100 and 500 thrown balls; the frame that places a platform; the idle frame of a 200-platform
// level; autoplay speed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "bench/support/HeadlessGame.h"
#include "engine/core/SceneObject.h"
#include "engine/loop/Engine.h"
#include "game/level/Platform.h"
#include "game/play/LevelManager.h"

namespace {
using namespace hoophop;

void BM_PlayFrame(benchmark::State& state) {
    bench::HeadlessGame game(false);
    game.Throw(static_cast<int>(state.range(0)));
    game.Engine().RunFrames(30);
    for (auto _ : state) game.Engine().Frame();
    state.SetLabel(std::to_string(state.range(0)) + " balls");
}
BENCHMARK(BM_PlayFrame)->Arg(0)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The frame in which the level manager places a platform (copy, chain, physics objects).
void BM_PlatformBuildFrame(benchmark::State& state) {
    bench::HeadlessGame game(false);
    for (auto _ : state) {
        state.PauseTiming();
        LevelManager::Instance().GoToLevel();
        game.Engine().Frame(); // tear-down frame
        game.Engine().Frame(); // start platform, first platform, background, player
        state.ResumeTiming();
        game.Engine().Frame(); // one more platform
        state.PauseTiming();
        game.Engine().RunFrames(6);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlatformBuildFrame)->Unit(benchmark::kMillisecond);

// Marks the start of each physics step: created last, it is the last component called in the
// fixed update, right before the physics system's fixed hook.
class StepStart : public engine::Component {
    HH_COMPONENT(StepStart)
public:
    std::chrono::steady_clock::time_point at;

protected:
    void OnFixedUpdate() override { at = std::chrono::steady_clock::now(); }
};

// The menu's idle frame with a long level behind it: the built level's platforms copied along
// the track until there are 200 (each with its colliders, hoops and enemies), nothing moving.
// Reported per scene object, beside an empty per-frame component's cost (bench_engine_frame),
// and split into the physics step and everything else in the frame (the game's components, the
// interface, the scheduler), each step timed between the end of the fixed update and a fixed
// hook after the physics system's.
void BM_IdleLevelFrame(benchmark::State& state) {
    bench::HeadlessGame game;
    engine::Engine& engine = game.Engine();
    engine.RunFrames(180); // every platform placed, every fade over
    engine::SceneObject* root = LevelManager::Instance().LevelRoot();
    if (!root) {
        state.SkipWithError("no level root");
        return;
    }
    std::vector<Platform*> built = root->GetComponentsInChildren<Platform>();
    const int wanted = static_cast<int>(state.range(0));
    if (built.empty()) {
        state.SkipWithError("no platforms");
        return;
    }
    for (int i = static_cast<int>(built.size()); i < wanted; ++i) {
        engine::SceneObject& source = built[static_cast<size_t>(i) % built.size()]->Object();
        auto& copy = engine.GetScene().Instantiate(source, root);
        copy.GetTransform().SetPosition(source.GetTransform().Position() +
                                        glm::vec3(0.0f, 0.0f, 40.0f * static_cast<float>(i / built.size())));
    }
    engine.RunFrames(300); // the copies' bodies settle and fall asleep
    const double objects = static_cast<double>(engine.GetScene().ObjectCount());
    auto& stepStart = engine.GetScene().CreateObject("step start").AddComponent<StepStart>();
    double physics = 0;
    engine.AddFixedHook([&](float) {
        physics += std::chrono::duration<double>(std::chrono::steady_clock::now() - stepStart.at).count();
    });
    engine.RunFrames(2); // the marker has started
    physics = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) engine.Frame();
    const double frames = static_cast<double>(state.iterations());
    const double whole = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.counters["physics_ms"] = physics / frames * 1e3;
    state.counters["rest_ms"] = (whole - physics) / frames * 1e3;
    state.counters["rest_ns_per_object"] = (whole - physics) / frames / objects * 1e9;
    state.counters["platforms"] = static_cast<double>(root->GetComponentsInChildren<Platform>().size());
    state.counters["objects"] = objects;
    state.counters["ns_per_object"] = benchmark::Counter(static_cast<double>(state.iterations()) * objects,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_IdleLevelFrame)->Arg(200)->Unit(benchmark::kMillisecond)->MinTime(1.0);
} // namespace

#include "app/GameApp.h"

namespace {
// The whole game played by the bot, three levels, headless, as `hoophop --headless --autoplay 3`.
// Reported as simulated seconds per wall-clock second.
// Arg 0: the save and event files on the temp folder's disk; arg 1: on /dev/shm (memory), which
// leaves out the cost of the disk's fsync (every coin and the level counter are stored at once).
void BM_AutoplaySpeed(benchmark::State& state) {
    std::filesystem::path base = state.range(0) == 1 && std::filesystem::exists("/dev/shm")
                                     ? std::filesystem::path("/dev/shm")
                                     : std::filesystem::temp_directory_path();
    auto dir = base / "hoophop-bench-autoplay";
    double simulated = 0, wall = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        hoophop::AppOptions options;
        options.headless = true;
        options.autoplay = 3;
        options.saveFile = (dir / "s.json").string();
        options.eventsFile = (dir / "e.jsonl").string();
        auto t0 = std::chrono::steady_clock::now();
        hoophop::GameApp app(options);
        int rc = app.Run();
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        simulated += static_cast<double>(app.FramesRun()) / 60.0;
        if (rc != 0) state.SkipWithError("autoplay failed");
    }
    state.counters["sim_s_per_wall_s"] = simulated / wall;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AutoplaySpeed)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace
