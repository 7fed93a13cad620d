#include "app/PlayMode.h"

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app/BotAddOn.h"
#include "app/ContentReport.h"
#include "app/DiagnosticOutput.h"
#include "app/ErrorOverlay.h"
#include "app/LiveReload.h"
#include "app/PlatformStartAddOn.h"
#include "app/PlaySession.h"
#include "app/SceneDumpAddOn.h"
#include "app/ScreenshotAddOn.h"
#include "app/StopSignals.h"
#include "app/TourAddOn.h"
#include "engine/core/BoundedFile.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/FilePreferences.h"
#include "engine/platform/MainLoop.h"
#include "game/GameSeam.h"
#include "game/tools/ContentChecks.h"

namespace hoophop {

namespace fs = std::filesystem;

PlayMode::PlayMode(AppOptions options) : _options(std::move(options)) {}
PlayMode::~PlayMode() = default;

StepResult PlayMode::Start() {
    _session = std::make_unique<PlaySession>();
    PlaySession& s = *_session;
    // Every error line of the run counts, from the first: the save's and the event log's at
    // start-up as much as those met in play.
    s.errorsBefore = engine::Log::ErrorCount();
    ExitCode code = Prepare(s);
    if (code == ExitCode::Ok) code = OpenWindow(s);
    if (code == ExitCode::Ok && _options.watch) {
        if (!s.renderer) {
            engine::Log::Error("--watch needs a window, and none could be opened");
            code = ExitCode::CannotStart;
        } else if (!(_watch = LiveReload::Open(_options.dataDir))) {
            code = ExitCode::CannotStart;
        }
    }
    _startPlatform = static_cast<size_t>(_options.platform);
    if (code == ExitCode::Ok) code = LoadContent(s);
    // Watched content that cannot be loaded yet is shown, and waited for, not a failed start.
    if (code == ExitCode::CannotStart && _watch && !_problems.empty()) {
        s.DropRun();
        _watch->Rebuilt(_problems, 0);
        return StepResult::Continue;
    }
    if (code != ExitCode::Ok) {
        _notStarted = code;
        return StepResult::Fail;
    }
    InstallServices(s);
    BeginPlay(s);
    return StepResult::Continue;
}

void PlayMode::Rebuild(PlaySession& s) {
    // Where the player stands is read from the run about to go; with none (its content could
    // not be loaded), the platform the last run started on.
    if (s.engine) _startPlatform = CurrentPlatform();
    s.DropRun();
    if (LoadContent(s) != ExitCode::Ok) {
        s.DropRun();
        _watch->Rebuilt(_problems, 0);
        return;
    }
    _problemFrames = 0;
    InstallServices(s);
    BeginPlay(s);
    _watch->Rebuilt({}, _startPlatform);
}

std::vector<std::string> PlayMode::ShownProblems() const {
    if (!_watch || !_session || _session->engine) return {};
    return _watch->Problems();
}

StepResult PlayMode::ProblemsFrame(PlaySession& s) {
    s.window.PollEvents([](const SDL_Event&) {});
    if (s.window.QuitRequested() || StopSignals::Received()) return StepResult::Stop;
    // --frames bounds a run shown its problems as it bounds one that plays.
    if (_options.frames && _problemFrames >= *_options.frames) return StepResult::Stop;
    ++_problemFrames;
    ErrorOverlay::DrawFrame(*s.renderer, _watch->Problems());
    s.window.SwapBuffers();
    // Nothing moves on this screen: a few frames a second keep the window alive for a save.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    return StepResult::Continue;
}

StepResult PlayMode::Step() {
    if (_watch && _watch->SaveSettled()) Rebuild(*_session);
    if (!_session->engine) return ProblemsFrame(*_session);
    engine::Engine& engine = *_session->engine;
    // A stop signal ends the run after the frame it came in, like a quit from the window.
    if (StopSignals::Received()) engine.RequestQuit();
    if (engine.QuitRequested() || engine.FrameCount() >= _session->limit)
        return _session->failed ? StepResult::Fail : StepResult::Stop;
    engine.Frame();
    return StepResult::Continue;
}

ExitCode PlayMode::Finish() {
    if (_notStarted) return *_notStarted;
    PlaySession& s = *_session;
    if (!s.engine) { // --watch ended on its problems screen: no run to judge
        engine::Platform::Prefs().Flush();
        // The content it was left with cannot be played, and nothing asked of the run (a
        // screenshot, the bot's levels) was done: not a clean end.
        engine::Log::Error("the run ended with content that cannot be loaded (" +
                           std::to_string(_watch->Problems().size()) + " problem(s) shown)");
        return ExitCode::CannotStart;
    }
    engine::Engine& engine = *s.engine;
    _framesRun = engine.FrameCount();
    // What the save still keeps back is stored before the run's errors are counted.
    engine::Platform::Prefs().Flush();
    // Every output is written, even after one could not be.
    ExitCode code = ExitCode::Ok;
    for (auto& addOn : s.addOns)
        if (ExitCode written = addOn->WriteOutputs(s); written != ExitCode::Ok) code = written;
    engine::Log::Info("stopped after " + std::to_string(engine.FrameCount()) + " frames on " + CurrentScreenName());
    for (auto& addOn : s.addOns)
        if (code == ExitCode::Ok) code = addOn->Verdict(s);
    // A run that played on without its save says so: the player's progress was set aside or
    // could not be stored, which a script must not read as a clean run.
    if (code == ExitCode::Ok || code == ExitCode::BotErrors)
        if (auto* file = dynamic_cast<engine::FilePreferences*>(&engine::Platform::Prefs());
            file && (!file->MovedAside().empty() || file->ReadOnly()))
            code = ExitCode::SaveSetAside;
    return code;
}

ExitCode PlayMode::Prepare(PlaySession& s) {
    // Every file the command line names is a regular file, or nothing yet: a device, a FIFO or a
    // folder there is refused before anything is read or written.
    const std::pair<const char*, const std::string&> named[] = {{"--input", _options.inputFile},
                                                                {"--events", _options.eventsFile},
                                                                {"--screenshot", _options.screenshotFile},
                                                                {"--dump-scene", _options.dumpSceneFile}};
    for (const auto& [option, file] : named) {
        std::string kind = file.empty() ? std::string() : engine::BoundedFile::NotARegularFile(file);
        if (kind.empty()) continue;
        engine::Log::Error(std::string(option) + " '" + file + "' " + kind + "; a regular file is needed");
        return ExitCode::CannotStart;
    }
    if (!_options.inputFile.empty()) {
        std::vector<std::string> errors;
        s.script = engine::InputScript::Load(_options.inputFile, errors);
        for (const auto& e : errors) engine::Log::Error(e);
        if (!s.script) return ExitCode::CannotStart;
    }

    s.windowed = !_options.headless;
    DiagnosticOutput::Configure(s.windowed && engine::MainLoop::DisplayAvailable(), _options.quiet);
    if (s.windowed && !engine::MainLoop::DisplayAvailable()) {
        engine::Log::Info("no display: running the headless demo (three levels played by the bot)");
        s.windowed = false;
        if (_options.autoplay == 0 && !_options.frames) _options.autoplay = 3;
    }
    if (!_options.screenshotFile.empty() && !s.windowed) {
        engine::Log::Error(
            "--screenshot needs a window: run without --headless (SDL_VIDEODRIVER=offscreen works without a display)");
        return ExitCode::CannotStart;
    }

    // Only a player's own game in a window reads and writes the player's save by default; the
    // headless demo and the bots play on a throwaway one unless --save names a file.
    fs::path save = _options.saveFile.empty() ? engine::FilePreferences::DefaultPath() : fs::path(_options.saveFile);
    // A look at a level (--level N) is not the player's progress either.
    if (_options.saveFile.empty() &&
        (!s.windowed || _options.autoplay > 0 || !_options.tourPrefix.empty() || _options.level > 0)) {
        if (!s.throwaway.Create()) {
            engine::Log::Error("cannot make a throwaway save folder in the temporary directory: give --save FILE");
            return ExitCode::CannotStart;
        }
        save = s.throwaway.SaveFile();
        engine::Log::Info("playing on a throwaway save (--save FILE keeps one)");
    }
    // Only a regular file is ever read, stored over or moved aside; whatever else is there is
    // left as it was, and the run does not start.
    fs::path target;
    if (std::string unusable = engine::FilePreferences::CheckPath(save, &target); !unusable.empty()) {
        engine::Log::Error("the save '" + save.string() + "' " + unusable +
                           "; left it as it is: --save needs a regular file, or a path where one can be made");
        return ExitCode::CannotStart;
    }
    if (std::string locked = s.saveLock.Acquire(target); !locked.empty()) {
        engine::Log::Error("the save '" + save.string() + "' " + locked + "; a save is played by one game at a time");
        return ExitCode::CannotStart;
    }
    fs::path events = _options.eventsFile.empty() ? save.parent_path() / "events.jsonl" : fs::path(_options.eventsFile);
    // Web addresses go to a browser only where someone sees the window: headless and off-screen
    // runs record them on the event log and open nothing.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    bool withBrowser = s.windowed && !(driver && std::string(driver) == "offscreen");
    s.platform.emplace(
        engine::PlatformServices::Native(save, events, _options.socialInitFails, _options.editor, withBrowser));
    engine::Platform::App().SetDeveloperKeys(_options.developer);
    return ExitCode::Ok;
}

ExitCode PlayMode::OpenWindow(PlaySession& s) {
    if (!s.windowed) return ExitCode::Ok;
    engine::WindowSettings settings;
    if (_options.width > 0) {
        settings.width = _options.width;
        settings.height = _options.height;
    }
    if (s.window.Open(settings)) {
        s.renderer = std::make_unique<engine::Renderer>();
        if (!s.renderer->Init()) {
            s.renderer.reset();
            s.window.Close();
        }
    }
    if (s.renderer) {
        s.renderScale.Begin(_options.renderScale, *s.renderer);
        return ExitCode::Ok;
    }
    s.windowed = false;
    if (!_options.screenshotFile.empty()) {
        engine::Log::Error("cannot open a window, and --screenshot needs one to draw the frame it writes");
        return ExitCode::CannotStart;
    }
    engine::Log::Info("cannot open a window: running headless");
    return ExitCode::Ok;
}

ExitCode PlayMode::LoadContent(PlaySession& s) {
    // A fixed run (a frame count, a bot, a script) is deterministic on the simulated clock;
    // free play runs on the real one.
    const bool simulated =
        !s.windowed || _options.frames || _options.autoplay > 0 || s.script || !_options.tourPrefix.empty();
    s.content = std::make_unique<engine::AssetDatabase>(_options.dataDir, GameTypeRegistry(), LayerByName);
    s.audio = std::make_unique<GameAudio>(!s.windowed     ? GameAudio::Want::Headless
                                          : _options.mute ? GameAudio::Want::Muted
                                                          : GameAudio::Want::Sound,
                                          engine::Platform::Events());
    s.engine = std::make_unique<engine::Engine>(
        simulated ? std::unique_ptr<engine::Clock>(std::make_unique<engine::SimulatedClock>())
                  : std::make_unique<engine::RealClock>(engine::MainLoop::HostPacesFrames()));
    engine::PhysicsSystem::Install(*s.engine);

    _problems.clear();
    std::vector<engine::ContentError> problems = CheckGameContent(*s.content, GAME_CONFIG, GAME_SCENE).errors;
    for (auto& e : s.audio->Load(*s.content)) problems.push_back(std::move(e));
    if (problems.empty())
        if (ExitCode level = StartLevel(s); level != ExitCode::Ok) return level;
    if (problems.empty()) {
        auto loaded = s.content->LoadScene(s.engine->GetScene(), GAME_SCENE);
        for (auto& e : loaded.errors) problems.push_back(std::move(e));
    }
    if (problems.empty()) return ExitCode::Ok;
    ContentReport report(problems);
    for (const auto& line : report.Lines()) engine::Log::Error(line);
    engine::Log::Error("the game cannot start: " + std::to_string(report.Causes()) + " content problem(s)");
    _problems = report.Lines();
    _problems.push_back(std::to_string(report.Causes()) + " content problem(s) in " + _options.dataDir);
    return ExitCode::CannotStart;
}

ExitCode PlayMode::StartLevel(PlaySession& s) {
    // Once: a rebuilt run plays on the level the save has come to, and a level report's runs are
    // handed their level in their save.
    if (_options.level <= 0 || _levelSet || _options.reportEntry) return ExitCode::Ok;
    const size_t level = static_cast<size_t>(_options.level) - 1;
    const StartPlaces places = StartPlacesOf(*s.content, level);
    if (!places.platforms) return PlaceDoesNotFit(AppOptions::LevelPastTheOrder(_options.level, places.levels));
    if (static_cast<size_t>(_options.platform) > *places.platforms)
        return PlaceDoesNotFit("--platform " + std::to_string(_options.platform) + ": level " +
                               std::to_string(_options.level) + " has " + std::to_string(*places.platforms) +
                               " platform(s) of its own");
    SetLevelCounter(level);
    _levelSet = true;
    return ExitCode::Ok;
}

ExitCode PlayMode::PlaceDoesNotFit(const std::string& why) {
    engine::Log::Error(why);
    // Under --watch the content may have changed under the command line: the window says why
    // no run was built, as it does for a content problem.
    _problems = {why};
    return ExitCode::BadCommandLine;
}

void PlayMode::InstallAddOns(PlaySession& s) {
    if (_options.autoplay > 0)
        s.addOns.push_back(
            std::make_unique<BotAddOn>(_options.autoplay, _options.reportEntry, _options.frames.has_value()));
    if (!_options.tourPrefix.empty()) s.addOns.push_back(std::make_unique<TourAddOn>(_options.tourPrefix));
    if (!_options.screenshotFile.empty())
        s.addOns.push_back(std::make_unique<ScreenshotAddOn>(_options.screenshotFile));
    if (!_options.dumpSceneFile.empty()) s.addOns.push_back(std::make_unique<SceneDumpAddOn>(_options.dumpSceneFile));
    for (auto& addOn : _extraAddOns) s.addOns.push_back(std::move(addOn));
    _extraAddOns.clear();
    if (_startPlatform > 0) s.addOns.push_back(std::make_unique<PlatformStartAddOn>(_startPlatform));
    for (auto& addOn : s.addOns) addOn->Install(s);
}

void PlayMode::InstallServices(PlaySession& s) {
    engine::Engine& engine = *s.engine;
    auto& input = engine::Input::State();
    if (_options.width > 0) input.SetScreenSize(glm::vec2(_options.width, _options.height));
    if (s.windowed) {
        s.sdl = std::make_unique<engine::SdlInput>(input);
        s.sdl->SetWindowMetrics(s.window.Handle());
    }
    InstallAddOns(s);

    // The add-ons step here, ahead of the interface's own input hook, so that what they tap is
    // seen by the interface in the same frame.
    engine.AddInputHook([&s, &engine, &input] {
        if (s.sdl) {
            s.sdl->BeginFrame();
            s.window.PollEvents([&](const SDL_Event& e) { s.sdl->HandleEvent(e); });
            s.sdl->EndFrame();
            if (s.sdl->QuitRequested()) engine.RequestQuit();
            if (s.sdl->FullscreenToggleRequested()) {
                s.window.ToggleFullscreen();
                // The frame is laid out for the new size at once, not when the size event comes.
                s.sdl->SetWindowMetrics(s.window.Handle());
            }
        } else {
            input.BeginFrame();
        }
        if (s.script) s.script->Apply(engine.FrameCount(), input);
        for (auto& addOn : s.addOns) {
            StepResult result = addOn->Step(input);
            if (result == StepResult::Continue) continue;
            if (result == StepResult::Fail) s.failed = true;
            engine.RequestQuit();
        }
    });
    // Changes of the save kept back during the frame (the coins) go out together, once.
    engine.AddEndOfFrameHook([] { engine::Platform::Prefs().EndFrame(); });
    s.audio->Install(engine);
    s.canvas = std::make_unique<engine::CanvasSystem>();
    s.canvas->SetContentRoot(_options.dataDir);
    s.canvas->Install(engine, input);
    if (s.renderer) {
        s.scene3d = std::make_unique<engine::SceneRenderer>(*s.renderer);
        engine.AddRenderHook([this, &s] {
            s.renderScale.Follow(s.window, *s.renderer);
            s.DrawFrame();
            for (auto& addOn : s.addOns) addOn->Drawn(s);
            s.window.SwapBuffers();
            if (_watch) _watch->FrameDrawn(StartingAtPlatform());
        });
    }
}

void PlayMode::BeginPlay(PlaySession& s) {
    if (_options.frames) s.limit = *_options.frames;
    else if (_options.autoplay > 0)
        s.limit = static_cast<uint64_t>(_options.autoplay) * 60 * 60 * 5; // five minutes a level at most
}

} // namespace hoophop
