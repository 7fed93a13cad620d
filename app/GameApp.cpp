#include "app/GameApp.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/FlowScene.h"
#include "engine/core/Log.h"
#include "engine/platform/FilePreferences.h"
#include "engine/platform/Platform.h"
#include "engine/time/Engine.h"
#include "game/flow/GameStateEventSO.h"
#include "game/flow/PlaytimeController.h"

namespace hoophop {

namespace fs = std::filesystem;

int GameApp::Run() {
    fs::path save = _options.saveFile.empty() ? engine::FilePreferences::DefaultPath() : fs::path(_options.saveFile);
    fs::path events = _options.eventsFile.empty() ? save.parent_path() / "events.jsonl" : fs::path(_options.eventsFile);
    engine::Platform::Scope platform(
        engine::PlatformServices::Desktop(save, events, _options.socialInitFails, _options.editor));

    bool headless = _options.headless;
    if (!headless) {
        engine::Log::Info("no window in this build yet: running the headless demo");
        headless = true;
    }
    engine::Engine engine(headless ? std::unique_ptr<engine::Clock>(std::make_unique<engine::SimulatedClock>())
                                   : std::make_unique<engine::RealClock>());
    FlowScene scene(engine);

    uint64_t frames = _options.frames.value_or(headless ? 600 : UINT64_MAX);
    engine.RunFrames(frames);

    auto* controller = PlaytimeController::instance.Get();
    std::string screen = controller && controller->currentScreen ? controller->currentScreen->Name() : "none";
    engine::Log::Info("stopped after " + std::to_string(engine.FrameCount()) + " frames in state " +
                      ToString(scene.channels.gameState->GameState()) + " on " + screen);
    return 0;
}

} // namespace hoophop
