#pragma once
// One run of the game, in the steps Run takes: prepare (input script, window or headless, the
// save), open the window, load the content into the engine, install the services that feed and
// draw the frames, play, write the outputs asked for, and tell how the bot did.
#include <cstdint>
#include <filesystem>

#include "app/AppOptions.h"
#include "app/ExitCode.h"

namespace hoophop {

class GameApp {
public:
    explicit GameApp(AppOptions options) : _options(std::move(options)) {}
    // The process exit code (an ExitCode).
    int Run();
    // Frames the last Run played.
    uint64_t FramesRun() const { return _framesRun; }

private:
    struct Session;

    ExitCode Validate();
    ExitCode Prepare(Session& s);
    ExitCode OpenWindow(Session& s);
    ExitCode LoadContent(Session& s);
    void InstallServices(Session& s);
    void Play(Session& s);
    ExitCode WriteOutputs(Session& s);
    ExitCode BotVerdict(const Session& s) const;
    std::filesystem::path DataDir() const;

    AppOptions _options;
    uint64_t _framesRun = 0;
};

} // namespace hoophop
