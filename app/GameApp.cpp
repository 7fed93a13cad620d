#include "app/GameApp.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/ContentChecks.h"
#include "app/GameTypes.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/SceneDump.h"
#include "engine/core/Log.h"
#include "engine/input/InputScript.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/FilePreferences.h"
#include "engine/platform/Platform.h"
#include "engine/time/Engine.h"
#include "game/flow/Layers.h"
#include "game/flow/PlaytimeController.h"

namespace hoophop {

namespace fs = std::filesystem;

namespace {
int LayerByName(const std::string& name) { return Layers::NameToLayer(name.c_str()); }

engine::TypeRegistry& Registry() {
    static bool registered = false;
    auto& r = engine::TypeRegistry::Default();
    if (!registered) {
        RegisterGameTypes(r);
        registered = true;
    }
    return r;
}
} // namespace

fs::path GameApp::DataDir() const {
    if (!_options.dataDir.empty()) return _options.dataDir;
    if (const char* env = std::getenv("HOOPHOP_DATA")) return env;
    return HOOPHOP_DATA_DIR;
}

int GameApp::Validate() {
    std::vector<std::string> errors;
    for (const auto& e : engine::AssetDatabase::Validate(DataDir(), Registry(), LayerByName)) errors.push_back(e.Text());
    if (errors.empty()) {
        engine::AssetDatabase content(DataDir(), Registry(), LayerByName);
        errors = CheckGameContent(content);
    }
    for (const auto& e : errors) std::cout << e << "\n";
    if (!errors.empty()) {
        std::cout << errors.size() << (errors.size() == 1 ? " problem" : " problems") << " in " << DataDir().string() << "\n";
        return 1;
    }
    std::cout << "content is clean: " << DataDir().string() << "\n";
    return 0;
}

int GameApp::Run() {
    if (_options.validate) return Validate();

    std::optional<engine::InputScript> script;
    if (!_options.inputFile.empty()) {
        std::vector<std::string> errors;
        script = engine::InputScript::Load(_options.inputFile, errors);
        if (!script) {
            for (const auto& e : errors) engine::Log::Error(e);
            return 2;
        }
    }

    fs::path save = _options.saveFile.empty() ? engine::FilePreferences::DefaultPath() : fs::path(_options.saveFile);
    fs::path events = _options.eventsFile.empty() ? save.parent_path() / "events.jsonl" : fs::path(_options.eventsFile);
    engine::Platform::Scope platform(
        engine::PlatformServices::Desktop(save, events, _options.socialInitFails, _options.editor));

    bool headless = _options.headless;
    if (!headless) {
        engine::Log::Info("no window in this build yet: running the headless demo");
        headless = true;
    }

    // The content outlives every scene object that refers to it.
    engine::AssetDatabase content(DataDir(), Registry(), LayerByName);
    engine::Engine engine(headless ? std::unique_ptr<engine::Clock>(std::make_unique<engine::SimulatedClock>())
                                   : std::make_unique<engine::RealClock>());
    engine::PhysicsSystem physics(engine);

    std::vector<std::string> problems = CheckGameContent(content);
    if (problems.empty()) {
        auto loaded = content.LoadScene(engine.GetScene(), "scene");
        for (const auto& e : loaded.errors) problems.push_back(e.Text());
    }
    if (!problems.empty()) {
        for (const auto& e : problems) engine::Log::Error(e);
        engine::Log::Error("the game cannot start: " + std::to_string(problems.size()) + " content problem(s)");
        return 2;
    }

    auto& input = engine::Input::State();
    engine.AddInputHook([&] {
        input.BeginFrame();
        if (script) script->Apply(engine.FrameCount(), input);
    });

    uint64_t frames = _options.frames.value_or(headless ? 600 : UINT64_MAX);
    engine.RunFrames(frames);

    if (!_options.dumpSceneFile.empty()) {
        std::ofstream out(_options.dumpSceneFile);
        out << engine::DumpScene(engine.GetScene()).dump(2) << "\n";
        if (!out) engine::Log::Error("cannot write the scene dump to " + _options.dumpSceneFile);
    }
    auto* controller = PlaytimeController::instance.Get();
    std::string screen = controller && controller->currentScreen ? controller->currentScreen->Name() : "none";
    engine::Log::Info("stopped after " + std::to_string(engine.FrameCount()) + " frames on " + screen);
    return 0;
}

} // namespace hoophop
