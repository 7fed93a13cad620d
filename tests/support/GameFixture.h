#pragma once
// A headless game on the simulated clock with in-memory platform services, a silent audio
// player (its plays go to the event log, as in a headless run) and the flow scene built in code. Most game tests are:
// build, step N frames, assert on state, logs and events.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioPlayer.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Platform.h"
#include "tests/support/FlowScene.h"

namespace hoophop::test {

class GameFixture : public ::testing::Test {
protected:
    explicit GameFixture(bool socialInitFails = false) : platform(engine::PlatformServices::InMemory(socialInitFails)) {
        engine.AddEndOfFrameHook(
            [this] { audio.Update(1.0 / 60.0, glm::vec3(0.0f), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0)); });
        // As the game's loop does: what the save kept back in the frame is stored at its end.
        engine.AddEndOfFrameHook([] { engine::Platform::Prefs().EndFrame(); });
    }

    void BuildFlowScene() { flow = std::make_unique<FlowScene>(engine); }
    void BuildScene() { BuildFlowScene(); }
    void Frames(int n) { engine.RunFrames(static_cast<uint64_t>(n)); }
    // The SDK event lines recorded so far, compact JSON each.
    std::vector<std::string> EventLines() const;

    engine::LogCapture log;
    engine::Platform::Scope platform;
    engine::AudioPlayer audio{std::make_unique<engine::SilentAudioBackend>(), &engine::Platform::Events()};
    engine::AudioPlayer::Scope audioScope{audio};
    engine::Engine engine;
    engine::PhysicsSystem& physics = engine::PhysicsSystem::Install(engine);
    std::unique_ptr<FlowScene> flow;
};

} // namespace hoophop::test
