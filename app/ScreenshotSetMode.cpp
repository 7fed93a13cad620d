#include "app/ScreenshotSetMode.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/content/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/platform/MainLoop.h"
#include "game/GameSeam.h"
#include "game/tools/ScreenshotResolutions.h"

extern char** environ;

namespace hoophop {

namespace fs = std::filesystem;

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

} // namespace hoophop
