// Per-frame engine overhead and the cost of raising a channel.
#include <benchmark/benchmark.h>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/loop/Engine.h"
#include "game/foundation/channels/VoidEventSO.h"

namespace {
// Both benchmarks build their scene before the timed loop, so only Frame() or Invoke() is
// measured; these components do next to nothing, which leaves the engine's own calling cost.
class Empty : public engine::Component {
    HH_COMPONENT(Empty)
protected:
    void OnUpdate() override {}
};

class Ear : public engine::Component {
    HH_COMPONENT(Ear)
public:
    int heard = 0;
    void Hear() { ++heard; }
};

// A whole frame (every phase) with N objects each carrying an empty per-frame component.
void BM_FrameWithEmptyComponents(benchmark::State& state) {
    engine::Engine e;
    int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) e.GetScene().CreateObject("o").AddComponent<Empty>();
    // One frame runs untimed, so work done only on the first frame for the new objects stays out
    // of the result.
    e.Frame();
    for (auto _ : state) e.Frame();
    // Rate plus invert gives CPU seconds divided by iterations times n: a 50 µs frame with 1000
    // components reports 50 ns each.
    state.counters["ns_per_component"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithEmptyComponents)->Arg(1000)->Arg(10000);

void BM_ChannelRaiseTenListeners(benchmark::State& state) {
    engine::Engine e;
    hoophop::VoidEventSO channel;
    std::vector<Ear*> ears;
    for (int i = 0; i < 10; ++i) {
        auto& ear = e.GetScene().CreateObject("ear").AddComponent<Ear>();
        channel.AddListener({&ear, &Ear::Hear});
        ears.push_back(&ear);
    }
    // The reported time is for a whole raise, so divide by ten for one listener.
    for (auto _ : state) channel.Invoke();
    // Reading a counter afterwards keeps the increments observable to the optimiser.
    benchmark::DoNotOptimize(ears[0]->heard);
}
BENCHMARK(BM_ChannelRaiseTenListeners);
} // namespace
