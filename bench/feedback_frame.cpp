// What the feedback costs the main thread in a frame of play of the real content:
// - audio bookkeeping with 32 sounds playing, each attached to a moving scene node (the source
//   follows it, the listener follows the camera), on OpenAL's mixer, against the same frame with
//   no sound playing; the mixing itself runs on OpenAL's own thread on a device (here, a
//   loopback device that is never rendered, so only the main thread's calls are timed);
// - the frame with floating text animating and a camera shake running, against a plain one.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/HeadlessGame.h"
#include "engine/core/SceneObject.h"
#include "game/feedback/CameraShake.h"
#include "game/feedback/TextManager.h"

namespace {
using namespace hoophop;

void BM_FrameWithSounds(benchmark::State& state) {
    bench::HeadlessGame game(false, true);
    std::vector<engine::SceneObject*> nodes;
    for (int i = 0; i < state.range(0); ++i) {
        auto& node = game.Engine().GetScene().CreateObject("Speaker" + std::to_string(i));
        node.GetTransform().SetPosition(glm::vec3(float(i % 8) - 4.0f, 1.0f, float(i / 8) * 3.0f));
        nodes.push_back(&node);
    }
    // Long enough never to end while timed: each sound is played again when it ends.
    std::vector<engine::PlayingAudio> playing(nodes.size());
    for (auto _ : state) {
        for (size_t i = 0; i < nodes.size(); ++i) {
            if (!playing[i]) playing[i] = game.Audio().Play(i % 2 ? "swish" : "whoosh", &nodes[i]->GetTransform());
            nodes[i]->GetTransform().SetPosition(nodes[i]->GetTransform().Position() + glm::vec3(0.001f, 0, 0));
        }
        game.Engine().Frame();
    }
    state.counters["playing"] = double(game.Audio().PlayingCount());
    state.SetLabel(std::to_string(state.range(0)) + " sounds");
}
BENCHMARK(BM_FrameWithSounds)->Arg(0)->Arg(32)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_FrameWithFloatingTextAndShake(benchmark::State& state) {
    bench::HeadlessGame game(false);
    bool effects = state.range(0) == 1;
    int frame = 0;
    for (auto _ : state) {
        if (effects && frame % 20 == 0) {
            // A label every third of a second (about three animating at once) and a shake
            // kept running.
            TextManager::Instance().Unwrap().PlayText("NICE!", glm::vec3(0, 4, 8), 70);
            CameraShake::Instance().Unwrap().SetShake();
        }
        ++frame;
        game.Engine().Frame();
    }
    state.SetLabel(effects ? "floating text and shake" : "plain");
}
BENCHMARK(BM_FrameWithFloatingTextAndShake)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1.0);
} // namespace
