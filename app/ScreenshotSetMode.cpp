#include "app/ScreenshotSetMode.h"

#include <filesystem>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/StopSignals.h"

#include "engine/content/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/platform/MainLoop.h"
#include "game/GameSeam.h"
#include "game/tools/ScreenshotResolutions.h"

namespace hoophop {

namespace fs = std::filesystem;

namespace {
// One shape of the set, played here as a run of its own with these arguments (as a command
// line would give them); true when it exits 0. Every run builds its engine, scene and services
// afresh and takes them down at its end, so one shape inherits nothing from the one before.
bool RunShape(std::vector<std::string> args) {
    args.insert(args.begin(), "hoophop");
    std::vector<char*> argv;
    argv.reserve(args.size());
    for (auto& a : args) argv.push_back(a.data());
    AppOptions options;
    if (AppOptions::Parse(static_cast<int>(argv.size()), argv.data(), options)) return false;
    return GameApp(std::move(options)).Run() == 0;
}
} // namespace

ExitCode ScreenshotSetMode::Run() {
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
    engine::AssetDatabase content(_options.dataDir, GameTypeRegistry(), LayerByName);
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
        std::vector<std::string> args = {"--size", std::to_string(r.width) + "x" + std::to_string(r.height),
                                         "--screenshot-tour", (dir / r.name).string()};
        if (!_options.dataDir.empty()) args.insert(args.end(), {"--data", _options.dataDir});
        if (_options.quiet) args.push_back("--quiet");
        if (!_options.renderScaleText.empty()) args.insert(args.end(), {"--render-scale", _options.renderScaleText});
        if (!RunShape(args)) worst = ExitCode::Failed;
        // A stop signal ends the shape under way as it would a run, and the set with it.
        if (StopSignals::Received()) return ExitCode::Failed;
    }
    return worst;
}

} // namespace hoophop
