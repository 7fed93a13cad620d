#include "app/GameApp.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/Autoplay.h"
#include "app/ContentChecks.h"
#include "app/ContentReport.h"
#include "app/DataLocator.h"
#include "app/DiagnosticOutput.h"
#include "app/GameAudio.h"
#include "app/LevelReport.h"
#include "app/ScreenshotTour.h"
#include "app/StopSignals.h"
#include "app/ThrowawaySave.h"
#include "engine/audio/AudioLibrary.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentValidator.h"
#include "engine/content/KindReference.h"
#include "engine/content/SceneDump.h"
#include "engine/core/BoundedFile.h"
#include "engine/core/FloatText.h"
#include "engine/core/Log.h"
#include "engine/input/InputScript.h"
#include "engine/input/SdlInput.h"
#include "engine/loop/Engine.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/FilePreferences.h"
#include "engine/platform/MainLoop.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SaveLock.h"
#include "engine/render/RenderScale.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"
#include "engine/ui/CanvasSystem.h"
#include "game/GameSeam.h"
#include "game/tools/ScreenshotResolutions.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

extern char** environ;

namespace hoophop {

namespace fs = std::filesystem;

fs::path GameApp::DataDirOf(const AppOptions& options) {
    if (!options.dataDir.empty()) return options.dataDir;
    if (const char* env = std::getenv("HOOPHOP_DATA"); env && *env) return env;
    return DataLocator::Find(DataLocator::Candidates(DataLocator::Executable(), HOOPHOP_DATA_DIR)).value_or(fs::path());
}

ExitCode GameApp::Validate() {
    ContentFindings found;
    std::vector<std::string> notes;
    found.errors = engine::ContentValidator::Validate(DataDir(), GameTypeRegistry(), LayerByName);
    if (found.errors.empty()) {
        engine::AssetDatabase content(DataDir(), GameTypeRegistry(), LayerByName);
        found = CheckGameContent(content, GAME_CONFIG, GAME_SCENE, &notes);
        for (auto& e : engine::AudioLibrary::Check(content)) found.errors.push_back(std::move(e));
    }
    for (const auto& n : notes) std::cout << n << "\n";
    ContentReport report(found.errors, found.warnings);
    for (const auto& line : report.Lines()) std::cout << line << "\n";
    const std::string warnings = report.Warnings() == 0   ? ""
                                 : report.Warnings() == 1 ? ", 1 warning"
                                                          : ", " + std::to_string(report.Warnings()) + " warnings";
    if (report.Causes() > 0) {
        std::cout << report.Causes() << (report.Causes() == 1 ? " problem" : " problems") << warnings << " in "
                  << DataDir().string() << "\n";
        return ExitCode::Failed;
    }
    std::cout << "content is clean" << warnings << ": " << DataDir().string() << "\n";
    return ExitCode::Ok;
}

// Everything one run holds, declared in the order it is made and so released in reverse: the
// window and renderer go after everything drawn with them, the content after every scene object
// that refers to it.
struct GameApp::Session {
    std::optional<engine::InputScript> script;
    bool windowed = true;
    ThrowawaySave throwaway;
    engine::SaveLock saveLock; // held until the platform's store has made its last write
    std::optional<engine::Platform::Scope> platform;
    engine::Window window;
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<engine::AssetDatabase> content;
    std::unique_ptr<GameAudio> audio;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::SdlInput> sdl;
    std::unique_ptr<Autoplay> bot;
    std::unique_ptr<ScreenshotTour> tour;
    engine::CanvasSystem canvas;
    std::unique_ptr<engine::SceneRenderer> scene3d;
    engine::RenderScale renderScale;
    const void* restScreen = nullptr; // the screen on view when the render scale last looked
    glm::ivec2 drawableSeen{0};       // the window's drawable size it last saw
    std::chrono::steady_clock::time_point lastFrame{};
    uint64_t limit = UINT64_MAX; // frames to play at most
    size_t errorsBefore = 0;     // error lines written before this run began (by an earlier run)
    bool shotsFailed = false;
};

GameApp::GameApp(AppOptions options) : _options(std::move(options)) {}
GameApp::~GameApp() = default;

int GameApp::Run() {
    if (auto code = Start()) return *code;
    while (Step()) {}
    return Finish();
}

std::optional<int> GameApp::Start() {
    // Found once, before anything reads content: every step of the run (and every run this one
    // spawns, which is handed --data) reads the same folder.
    _options.dataDir = DataDirOf(_options).string();
    if (_options.dataDir.empty()) {
        engine::Log::Error(
            DataLocator::NotFoundText(DataLocator::Candidates(DataLocator::Executable(), HOOPHOP_DATA_DIR)));
        return ToInt(ExitCode::CannotStart);
    }
    if (_options.validate) return ToInt(Validate());
    if (_options.describeKinds) {
        std::vector<std::string> unknown;
        std::cout << engine::KindReference(GameTypeRegistry()).Describe(_options.describeOnly, unknown);
        for (const auto& u : unknown) engine::Log::Error("--describe-kinds: " + u);
        return ToInt(unknown.empty() ? ExitCode::Ok : ExitCode::BadCommandLine);
    }
    if (_options.levelReport) return LevelReport::Run(_options);
    if (!_options.screenshotSetDir.empty()) return ToInt(ScreenshotSet());
    _session = std::make_unique<Session>();
    Session& s = *_session;
    // Every error line of the run counts, from the first: the save's and the event log's at
    // start-up as much as those met in play.
    s.errorsBefore = engine::Log::ErrorCount();
    ExitCode code = Prepare(s);
    if (code == ExitCode::Ok) code = OpenWindow(s);
    if (code == ExitCode::Ok) code = LoadContent(s);
    if (code != ExitCode::Ok) return ToInt(code);
    InstallServices(s);
    BeginPlay(s);
    return std::nullopt;
}

bool GameApp::Step() {
    engine::Engine& engine = *_session->engine;
    // A stop signal ends the run after the frame it came in, like a quit from the window.
    if (StopSignals::Received()) engine.RequestQuit();
    if (engine.QuitRequested() || engine.FrameCount() >= _session->limit) return false;
    engine.Frame();
    return true;
}

int GameApp::Finish() {
    Session& s = *_session;
    _framesRun = s.engine->FrameCount();
    // What the save still keeps back is stored before the run's errors are counted.
    engine::Platform::Prefs().Flush();
    ExitCode code = WriteOutputs(s);
    if (code == ExitCode::Ok) code = BotVerdict(s);
    // A run that played on without its save says so: the player's progress was set aside or
    // could not be stored, which a script must not read as a clean run.
    if (code == ExitCode::Ok || code == ExitCode::BotErrors)
        if (auto* file = dynamic_cast<engine::FilePreferences*>(&engine::Platform::Prefs());
            file && (!file->MovedAside().empty() || file->ReadOnly()))
            code = ExitCode::SaveSetAside;
    return ToInt(code);
}

ExitCode GameApp::Prepare(Session& s) {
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
    if (_options.saveFile.empty() && (!s.windowed || _options.autoplay > 0 || !_options.tourPrefix.empty())) {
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

ExitCode GameApp::OpenWindow(Session& s) {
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
        s.renderScale = _options.renderScale ? *_options.renderScale : DefaultRenderScale();
        s.renderer->SetSceneScale(s.renderScale.Scale());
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

ExitCode GameApp::LoadContent(Session& s) {
    // A fixed run (a frame count, a bot, a script) is deterministic on the simulated clock;
    // free play runs on the real one.
    const bool simulated =
        !s.windowed || _options.frames || _options.autoplay > 0 || s.script || !_options.tourPrefix.empty();
    s.content = std::make_unique<engine::AssetDatabase>(DataDir(), GameTypeRegistry(), LayerByName);
    s.audio = std::make_unique<GameAudio>(!s.windowed     ? GameAudio::Want::Headless
                                          : _options.mute ? GameAudio::Want::Muted
                                                          : GameAudio::Want::Sound,
                                          engine::Platform::Events());
    s.engine = std::make_unique<engine::Engine>(
        simulated ? std::unique_ptr<engine::Clock>(std::make_unique<engine::SimulatedClock>())
                  : std::make_unique<engine::RealClock>(engine::MainLoop::HostPacesFrames()));
    engine::PhysicsSystem::Install(*s.engine);

    std::vector<engine::ContentError> problems = CheckGameContent(*s.content, GAME_CONFIG, GAME_SCENE).errors;
    for (auto& e : s.audio->Load(*s.content)) problems.push_back(std::move(e));
    if (problems.empty()) {
        auto loaded = s.content->LoadScene(s.engine->GetScene(), GAME_SCENE);
        for (auto& e : loaded.errors) problems.push_back(std::move(e));
    }
    if (problems.empty()) return ExitCode::Ok;
    ContentReport report(problems);
    for (const auto& line : report.Lines()) engine::Log::Error(line);
    engine::Log::Error("the game cannot start: " + std::to_string(report.Causes()) + " content problem(s)");
    return ExitCode::CannotStart;
}

void GameApp::InstallServices(Session& s) {
    engine::Engine& engine = *s.engine;
    auto& input = engine::Input::State();
    if (_options.width > 0) input.SetScreenSize(glm::vec2(_options.width, _options.height));
    if (s.windowed) {
        s.sdl = std::make_unique<engine::SdlInput>(input);
        s.sdl->SetWindowMetrics(s.window.Handle());
    }
    if (_options.autoplay > 0) {
        s.bot = std::make_unique<Autoplay>(engine, _options.autoplay);
        ListenToChannel(*s.content, BASKET_CHANNEL, [b = s.bot.get()] { b->OnBasket(); });
    }

    if (!_options.tourPrefix.empty()) {
        s.tour = std::make_unique<ScreenshotTour>(engine);
        ListenToChannel(*s.content, BASKET_CHANNEL, [t = s.tour.get()] { t->OnBasket(); });
    }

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
        if (s.bot) {
            s.bot->Step(input);
            if (s.bot->Done()) engine.RequestQuit();
        }
        if (s.tour) {
            s.tour->Step(input);
            if (s.tour->Done()) engine.RequestQuit();
        }
    });
    // Changes of the save kept back during the frame (the coins) go out together, once.
    engine.AddEndOfFrameHook([] { engine::Platform::Prefs().EndFrame(); });
    s.audio->Install(engine);
    s.canvas.SetContentRoot(DataDir());
    s.canvas.Install(engine, input);
    if (s.renderer) {
        s.scene3d = std::make_unique<engine::SceneRenderer>(*s.renderer);
        engine.AddRenderHook([this, &s, &engine] {
            FollowRenderScale(s);
            s.scene3d->DrawScene(engine.GetScene());
            s.canvas.Draw(engine.GetScene(), *s.renderer);
            s.renderer->EndFrame();
            if (s.tour)
                if (auto shot = s.tour->TakeShot()) WriteShot(s, *shot);
            s.window.SwapBuffers();
        });
    }
}

engine::RenderScale GameApp::DefaultRenderScale() {
#ifdef __EMSCRIPTEN__
    // A phone's page has two or three pixels a CSS pixel: too many to fill every frame, and too
    // small to see one by one under a moving scene.
    if (emscripten_get_device_pixel_ratio() >= 2.0) return engine::RenderScale::Automatic();
#endif
    return {};
}

void GameApp::FollowRenderScale(Session& s) {
    if (!s.renderScale.IsAutomatic()) return; // a fixed scale has nothing to watch, frame by frame
    auto now = std::chrono::steady_clock::now();
    if (s.lastFrame != std::chrono::steady_clock::time_point{})
        s.renderScale.NoteFrame(std::chrono::duration<double, std::milli>(now - s.lastFrame).count());
    s.lastFrame = now;
    glm::ivec2 drawable = s.window.DrawableSize();
    if (drawable != s.drawableSeen) {
        s.drawableSeen = drawable;
        s.renderScale.ForgetLimits();
    }
    // A screen coming up (a level starting among them) is the game at rest: the picture's
    // sharpness may change there without being seen as flicker.
    const void* screen = CurrentScreenIdentity();
    if (screen == s.restScreen) return;
    s.restScreen = screen;
    if (s.renderScale.AtRest()) {
        s.renderer->SetSceneScale(s.renderScale.Scale());
        engine::Log::Info("render scale " + engine::FloatText::Shortest(s.renderScale.Scale()));
    }
}

void GameApp::BeginPlay(Session& s) {
    if (_options.frames) s.limit = *_options.frames;
    else if (s.bot) s.limit = static_cast<uint64_t>(_options.autoplay) * 60 * 60 * 5; // five minutes a level at most
}

ExitCode GameApp::WriteOutputs(Session& s) {
    engine::Engine& engine = *s.engine;
    ExitCode code = ExitCode::Ok;
    if (!_options.screenshotFile.empty() && s.renderer) {
        // The last frame again, read back before it is swapped away.
        s.scene3d->DrawScene(engine.GetScene());
        s.canvas.Draw(engine.GetScene(), *s.renderer);
        s.renderer->EndFrame();
        if (!engine::Screenshot::ReadPixels().SavePng(_options.screenshotFile)) {
            engine::Log::Error("cannot write the screenshot " + _options.screenshotFile);
            code = ExitCode::Failed;
        }
    }
    if (!_options.dumpSceneFile.empty()) {
        std::ofstream out(_options.dumpSceneFile);
        out << engine::DumpScene(engine.GetScene()).dump(2) << "\n";
        out.close();
        if (!out) {
            engine::Log::Error("cannot write the scene dump to " + _options.dumpSceneFile);
            code = ExitCode::Failed;
        }
    }
    engine::Log::Info("stopped after " + std::to_string(engine.FrameCount()) + " frames on " + CurrentScreenName());
    return code;
}

void GameApp::WriteShot(Session& s, const std::string& shot) {
    std::string png = _options.tourPrefix + "-" + shot + ".png";
    std::string layout = _options.tourPrefix + "-" + shot + ".json";
    if (!engine::Screenshot::ReadPixels().SavePng(png)) {
        engine::Log::Error("cannot write the screenshot " + png);
        s.shotsFailed = true;
        return;
    }
    glm::vec2 screen(s.renderer->ViewportSize());
    engine::CanvasLayout drawn;
    drawn.Build(s.engine->GetScene(), screen);
    std::ofstream out(layout);
    out << ScreenshotTour::Describe(drawn, screen, shot).dump(1) << "\n";
    out.close();
    if (!out) {
        engine::Log::Error("cannot write " + layout);
        s.shotsFailed = true;
        return;
    }
    std::printf("%s\n", png.c_str());
    std::fflush(stdout);
}

namespace {
// This program again with these arguments, spawned directly (no shell), waited for; true when
// it exits 0.
bool RunSelf(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"/proc/self/exe"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    argv.reserve(all.size() + 1);
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::fflush(stdout);
    pid_t pid = 0;
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), environ) != 0) {
        engine::Log::Error("cannot start a screenshot run: " + std::string(std::strerror(errno)));
        return false;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
} // namespace

ExitCode GameApp::ScreenshotSet() {
    fs::path dir = _options.screenshotSetDir;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        engine::Log::Error("cannot make the folder " + dir.string() + ": " + ec.message());
        return ExitCode::CannotStart;
    }
    if (_options.headless || !engine::MainLoop::DisplayAvailable()) {
        engine::Log::Error("--screenshot-set needs a window (SDL_VIDEODRIVER=offscreen works without a display)");
        return ExitCode::CannotStart;
    }
    engine::AssetDatabase content(DataDir(), GameTypeRegistry(), LayerByName);
    auto loaded = content.LoadAsset<ScreenshotResolutions>(SCREENSHOT_RESOLUTIONS);
    if (!loaded) {
        engine::Log::Error(loaded.ErrorText());
        return ExitCode::CannotStart;
    }
    ExitCode worst = ExitCode::Ok;
    for (const ScreenshotResolution& r : loaded.value->resolutions) {
        bool safeName = !r.name.empty() &&
                        r.name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_.") ==
                            std::string::npos &&
                        r.name[0] != '.';
        if (!safeName || !AppOptions::ParseSize(std::to_string(r.width) + "x" + std::to_string(r.height))) {
            engine::Log::Error(
                "screenshot resolution '" + r.name + "' " + std::to_string(r.width) + "x" + std::to_string(r.height) +
                ": a name of letters, digits, '-', '_' and '.', and sides of " + std::to_string(AppOptions::MIN_SIZE) +
                ".." + std::to_string(AppOptions::MAX_SIZE) + " are needed");
            worst = ExitCode::Failed;
            continue;
        }
        // Each shape in a fresh process of this program: a run leaves the process's globals
        // (the time scale, the input state, the services' instances) as its last frame had them.
        std::vector<std::string> args = {"--size", std::to_string(r.width) + "x" + std::to_string(r.height),
                                         "--screenshot-tour", (dir / r.name).string()};
        if (!_options.dataDir.empty()) args.insert(args.end(), {"--data", _options.dataDir});
        if (_options.quiet) args.push_back("--quiet");
        if (!_options.renderScaleText.empty()) args.insert(args.end(), {"--render-scale", _options.renderScaleText});
        if (!RunSelf(args)) worst = ExitCode::Failed;
    }
    return worst;
}

ExitCode GameApp::BotVerdict(const Session& s) const {
    if (s.tour && (!s.tour->Done() || !s.tour->Failure().empty() || s.shotsFailed)) return ExitCode::Failed;
    if (!s.bot) return ExitCode::Ok;
    const size_t errors = engine::Log::ErrorCount() - s.errorsBefore;
    if (_options.reportEntry) {
        // One level of a level report: the bot has printed its line when it won or lost.
        if (!s.bot->Done())
            std::printf("%s: not won within %llu frames, %s\n", s.bot->LevelLabel().c_str(),
                        static_cast<unsigned long long>(s.limit), s.bot->Situation().c_str());
        std::fflush(stdout);
        return s.bot->Succeeded() && errors == 0 ? ExitCode::Ok : ExitCode::BotLost;
    }
    if (!s.bot->Done()) {
        std::printf("autoplay: stopped after %d of %d levels\n", s.bot->LevelsWon(), _options.autoplay);
        // A run cut short on purpose (--frames) is not a failure of the bot.
        return _options.frames ? ExitCode::Ok : ExitCode::BotLost;
    }
    if (!s.bot->Succeeded()) return ExitCode::BotLost;
    std::printf("autoplay: won %d of %d levels, %zu error line(s)\n", s.bot->LevelsWon(), _options.autoplay, errors);
    return errors == 0 ? ExitCode::Ok : ExitCode::BotErrors;
}

} // namespace hoophop
