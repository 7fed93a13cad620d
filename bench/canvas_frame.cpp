// The interface's layout on the shipped screens, frame after frame: the menu, play, victory and
// fail screens of the real content laid out with nothing changing, and with one element moving
// every frame (as the tutorial hand or a flying coin does). Reported per frame and per element
// laid out; beside them the menu's whole frame with and without the interface.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/HeadlessGame.h"
#include "engine/core/FieldAccess.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasLayout.h"

namespace {

struct Screen {
    const char* name;
    const char* channel; // raised from play to reach it; none for the menu and play itself
};
constexpr Screen SCREENS[] = {
    {"menu", nullptr}, {"play", nullptr}, {"victory", "channels/win"}, {"fail", "channels/fail"}};

// Drives the game to a screen and lets every tween and fade finish.
void ToScreen(bench::HeadlessGame& game, int which) {
    game.Engine().RunFrames(180);
    if (which == 0) return;
    game.Raise("channels/start");
    game.Engine().RunFrames(120);
    if (SCREENS[which].channel) {
        game.Raise(SCREENS[which].channel);
        game.Engine().RunFrames(600);
    }
}

// The last element in drawing order with a rectangle of its own and nothing below it.
engine::RectTransform* LastLeaf(const engine::CanvasLayout& layout) {
    const auto& nodes = layout.Nodes();
    for (size_t i = nodes.size(); i-- > 0;) {
        bool leaf = i + 1 == nodes.size() || !nodes[i + 1].object->IsChildOf(*nodes[i].object);
        if (auto* rect = nodes[i].object->GetComponent<engine::RectTransform>(); leaf && rect) return rect;
    }
    return nullptr;
}

// range(0): the screen (SCREENS); range(1): 1 moves one element every frame.
void BM_InterfaceLayout(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    bench::HeadlessGame game;
    ToScreen(game, which);
    const engine::Scene& scene = game.Engine().GetScene();
    const glm::vec2 screen = game.Input().ScreenSize();
    engine::CanvasLayout layout;
    layout.Build(scene, screen);
    engine::RectTransform* moving = state.range(1) ? LastLeaf(layout) : nullptr;
    if (state.range(1) && !moving) {
        state.SkipWithError("no element to move");
        return;
    }
    float step = 0.0f;
    for (auto _ : state) {
        if (moving) {
            step = step >= 64.0f ? 0.0f : step + 1.0f;
            // By name, the way content would set it.
            engine::SetField(*moving, "anchoredPosition", glm::vec2(step, 0.0f));
        }
        layout.Build(scene, screen);
        benchmark::DoNotOptimize(layout.Nodes().data());
    }
    const double elements = static_cast<double>(layout.Nodes().size());
    state.counters["elements"] = elements;
    state.counters["ns_per_element"] = benchmark::Counter(static_cast<double>(state.iterations()) * elements,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel(std::string(SCREENS[which].name) + (moving ? ", one element moving" : ", still"));
}
BENCHMARK(BM_InterfaceLayout)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->Unit(benchmark::kMicrosecond)->MinTime(0.5);

// A hit test on a still screen, as the pointer over the window asks each frame: at the centre of
// the screen (on the victory screen the panel behind its buttons) and at a corner.
void BM_InterfaceHitTest(benchmark::State& state) {
    bench::HeadlessGame game;
    ToScreen(game, 2);
    const glm::vec2 screen = game.Input().ScreenSize();
    engine::CanvasLayout layout;
    layout.Build(game.Engine().GetScene(), screen);
    const glm::vec2 at = state.range(0) ? screen * 0.5f : glm::vec2(1.0f);
    bool hit = false;
    for (auto _ : state) {
        hit = static_cast<bool>(layout.Raycast(at));
        benchmark::DoNotOptimize(hit);
    }
    std::string label = state.range(0) ? "victory, centre" : "victory, corner";
    label += hit ? ", hit" : ", miss";
    state.SetLabel(label);
}
BENCHMARK(BM_InterfaceHitTest)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond)->MinTime(0.5);

// What the layout has to redo over whole frames of each screen, the game running: how many
// frames lay everything out again, how many redo a part, and how many elements those parts hold.
void BM_InterfaceWorkPerFrame(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    bench::HeadlessGame game;
    ToScreen(game, which);
    engine::Engine& engine = game.Engine();
    engine::CanvasLayout layout;
    layout.Build(engine.GetScene(), game.Input().ScreenSize());
    const engine::CanvasLayout::Work before = layout.WorkDone();
    for (auto _ : state) {
        engine.Frame();
        layout.Build(engine.GetScene(), game.Input().ScreenSize());
    }
    const engine::CanvasLayout::Work& after = layout.WorkDone();
    const double frames = static_cast<double>(state.iterations());
    state.counters["rebuilds_per_frame"] = static_cast<double>(after.rebuilds - before.rebuilds) / frames;
    state.counters["refreshes_per_frame"] = static_cast<double>(after.refreshes - before.refreshes) / frames;
    state.counters["elements_redone_per_frame"] =
        static_cast<double>(after.nodesRefreshed - before.nodesRefreshed) / frames;
    state.SetLabel(SCREENS[which].name);
}
BENCHMARK(BM_InterfaceWorkPerFrame)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond)->Iterations(300);

// The menu's whole idle frame (game logic, physics, the interface's input phase) with the
// interface and without it.
void BM_MenuFrame(benchmark::State& state) {
    bench::HeadlessGame game(state.range(0) != 0);
    game.Engine().RunFrames(180);
    for (auto _ : state) game.Engine().Frame();
    state.SetLabel(state.range(0) ? "with the interface" : "without the interface");
}
BENCHMARK(BM_MenuFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

} // namespace
