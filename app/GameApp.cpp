#include "app/GameApp.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/ContentChecks.h"
#include "app/Autoplay.h"
#include "app/DiagnosticOutput.h"
#include "app/ThrowawaySave.h"
#include "app/GameAudio.h"
#include "app/GameTypes.h"
#include "engine/audio/AudioLibrary.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentValidator.h"
#include "engine/content/SceneDump.h"
#include "engine/core/Log.h"
#include "engine/input/InputScript.h"
#include "engine/input/SdlInput.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"
#include "engine/ui/CanvasSystem.h"
#include "game/flow/channels/VoidEventSO.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/FilePreferences.h"
#include "engine/platform/Platform.h"
#include "engine/loop/Engine.h"
#include "game/flow/constants/Layers.h"
#include "game/flow/PlaytimeController.h"

namespace hoophop {

namespace fs = std::filesystem;


fs::path GameApp::DataDir() const {
    if (!_options.dataDir.empty()) return _options.dataDir;
    if (const char* env = std::getenv("HOOPHOP_DATA")) return env;
    return HOOPHOP_DATA_DIR;
}

int GameApp::Validate() {
    std::vector<std::string> errors;
    for (const auto& e : engine::ContentValidator::Validate(DataDir(), GameTypeRegistry(), LayerByName)) errors.push_back(e.Text());
    if (errors.empty()) {
        engine::AssetDatabase content(DataDir(), GameTypeRegistry(), LayerByName);
        errors = CheckGameContent(content);
        for (const auto& e : engine::AudioLibrary::Check(content)) errors.push_back(e.Text());
    }
    for (const auto& e : errors) std::cout << e << "\n";
    if (!errors.empty()) {
        std::cout << errors.size() << (errors.size() == 1 ? " problem" : " problems") << " in " << DataDir().string() << "\n";
        return 1;
    }
    std::cout << "content is clean: " << DataDir().string() << "\n";
    return 0;
}

namespace {
bool DisplayAvailable() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && *driver) return true;  // offscreen, x11, wayland... SDL decides
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}
} // namespace

int GameApp::Run() {
    if (_options.validate) return Validate();

    std::optional<engine::InputScript> script;
    if (!_options.inputFile.empty()) {
        std::vector<std::string> errors;
        script = engine::InputScript::Load(_options.inputFile, errors);
        for (const auto& e : errors) engine::Log::Error(e);
        if (!script) return 2;
    }

    bool windowed = !_options.headless;
    DiagnosticOutput::Configure(windowed && DisplayAvailable(), _options.quiet);
    if (windowed && !DisplayAvailable()) {
        engine::Log::Info("no display: running the headless demo (three levels played by the bot)");
        windowed = false;
        if (_options.autoplay == 0 && !_options.frames) _options.autoplay = 3;
    }
    if (!_options.screenshotFile.empty() && !windowed) {
        engine::Log::Error("--screenshot needs a window: run without --headless (SDL_VIDEODRIVER=offscreen works without a display)");
        return 2;
    }

    // Only a player's own game in a window reads and writes the player's save by default; the
    // headless demo and the bots play on a throwaway one unless --save names a file.
    ThrowawaySave throwaway;
    fs::path save = _options.saveFile.empty() ? engine::FilePreferences::DefaultPath() : fs::path(_options.saveFile);
    if (_options.saveFile.empty() && (!windowed || _options.autoplay > 0)) {
        if (!throwaway.Create()) {
            engine::Log::Error("cannot make a throwaway save folder in the temporary directory: give --save FILE");
            return 2;
        }
        save = throwaway.SaveFile();
        engine::Log::Info("playing on a throwaway save (--save FILE keeps one)");
    }
    fs::path events = _options.eventsFile.empty() ? save.parent_path() / "events.jsonl" : fs::path(_options.eventsFile);
    engine::Platform::Scope platform(
        engine::PlatformServices::Desktop(save, events, _options.socialInitFails, _options.editor));
    engine::Platform::App().SetDeveloperKeys(_options.developer);

    // The window and renderer come first and go last: everything GL is released before them.
    engine::Window window;
    std::unique_ptr<engine::Renderer> renderer;
    if (windowed) {
        engine::WindowSettings settings;
        if (_options.width > 0) {
            settings.width = _options.width;
            settings.height = _options.height;
        }
        if (window.Open(settings)) {
            renderer = std::make_unique<engine::Renderer>();
            if (!renderer->Init()) {
                renderer.reset();
                window.Close();
            }
        }
        if (!renderer) {
            engine::Log::Info("cannot open a window: running headless");
            windowed = false;
            if (!_options.screenshotFile.empty()) return 2;
        }
    }

    // A fixed run (a frame count, a bot, a script) is deterministic on the simulated clock;
    // free play runs on the real one.
    bool simulated = !windowed || _options.frames || _options.autoplay > 0 || script;
    // The content outlives every scene object that refers to it.
    engine::AssetDatabase content(DataDir(), GameTypeRegistry(), LayerByName);
    GameAudio audio(!windowed ? GameAudio::Want::Headless : _options.mute ? GameAudio::Want::Muted : GameAudio::Want::Sound,
                    engine::Platform::Events());
    engine::Engine engine(simulated ? std::unique_ptr<engine::Clock>(std::make_unique<engine::SimulatedClock>())
                                    : std::make_unique<engine::RealClock>());
    engine::PhysicsSystem& physics = engine::PhysicsSystem::Install(engine);
    (void)physics;

    std::vector<std::string> problems = CheckGameContent(content);
    for (const auto& e : audio.Load(content)) problems.push_back(e.Text());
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
    if (_options.width > 0) input.SetScreenSize(glm::vec2(_options.width, _options.height));
    std::unique_ptr<engine::SdlInput> sdl;
    if (windowed) {
        sdl = std::make_unique<engine::SdlInput>(input);
        sdl->SetWindowMetrics(window.Handle());
    }
    std::unique_ptr<Autoplay> bot;
    if (_options.autoplay > 0) bot = std::make_unique<Autoplay>(engine, _options.autoplay);
    auto* basket = content.FindAsset("channels/basket");
    if (bot && basket)
        if (auto* channel = dynamic_cast<VoidEventSO*>(basket))
            channel->AddListener(engine::Callback<>::Free([b = bot.get()] { b->OnBasket(); }));

    engine.AddInputHook([&] {
        if (sdl) {
            sdl->BeginFrame();
            window.PollEvents([&](const SDL_Event& e) { sdl->HandleEvent(e); });
            sdl->EndFrame();
            if (sdl->QuitRequested()) engine.RequestQuit();
            if (sdl->FullscreenToggleRequested()) {
                window.ToggleFullscreen();
                // The frame is laid out for the new size at once, not when the size event comes.
                sdl->SetWindowMetrics(window.Handle());
            }
        } else {
            input.BeginFrame();
        }
        if (script) script->Apply(engine.FrameCount(), input);
        if (bot) {
            bot->Step(input);
            if (bot->Done()) engine.RequestQuit();
        }
    });
    audio.Install(engine);
    engine::CanvasSystem canvas;
    canvas.SetContentRoot(DataDir());
    canvas.Install(engine, input);
    std::unique_ptr<engine::SceneRenderer> scene3d;
    if (renderer) {
        scene3d = std::make_unique<engine::SceneRenderer>(*renderer);
        engine.AddRenderHook([&] {
            scene3d->DrawScene(engine.GetScene());
            canvas.Draw(engine.GetScene(), *renderer);
            renderer->EndFrame();
            window.SwapBuffers();
        });
    }

    uint64_t limit = UINT64_MAX;
    if (_options.frames) limit = *_options.frames;
    else if (bot) limit = static_cast<uint64_t>(_options.autoplay) * 60 * 60 * 5;  // five minutes a level at most
    size_t errorsBefore = engine::Log::ErrorCount();
    engine.RunFrames(limit);
    _framesRun = engine.FrameCount();

    if (!_options.screenshotFile.empty() && renderer) {
        // The last frame again, read back before it is swapped away.
        scene3d->DrawScene(engine.GetScene());
        canvas.Draw(engine.GetScene(), *renderer);
        renderer->EndFrame();
        if (!engine::Screenshot::ReadPixels().SavePng(_options.screenshotFile)) {
            engine::Log::Error("cannot write the screenshot " + _options.screenshotFile);
            return 1;
        }
    }
    if (!_options.dumpSceneFile.empty()) {
        std::ofstream out(_options.dumpSceneFile);
        out << engine::DumpScene(engine.GetScene()).dump(2) << "\n";
        if (!out) engine::Log::Error("cannot write the scene dump to " + _options.dumpSceneFile);
    }
    auto* controller = PlaytimeController::instance.Get();
    std::string screen = controller && controller->currentScreen ? controller->currentScreen->Name() : "none";
    engine::Log::Info("stopped after " + std::to_string(engine.FrameCount()) + " frames on " + screen);
    if (bot) {
        size_t errors = engine::Log::ErrorCount() - errorsBefore;
        if (!bot->Done()) {
            std::printf("autoplay: stopped after %d of %d levels\n", bot->LevelsWon(), _options.autoplay);
            // A run cut short on purpose (--frames) is not a failure of the bot.
            return _options.frames ? 0 : 3;
        }
        if (!bot->Succeeded()) return 3;
        std::printf("autoplay: won %d of %d levels, %zu error line(s)\n", bot->LevelsWon(), _options.autoplay, errors);
        return errors == 0 ? 0 : 4;
    }
    return 0;
}

} // namespace hoophop
