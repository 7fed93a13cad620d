#pragma once
// One run of the game, in the steps Run takes: prepare (input script, window or headless, the
// save), open the window, load the content into the engine, install the services that feed and
// draw the frames, play, write the outputs asked for, and tell how the bot did.
//
// Run() does it all in one call. A host that owns the loop itself (the browser, which hands out
// one frame per animation callback) calls Start(), then Step() once a frame while it says
// true, then Finish(): the same steps in the same order.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/AppOptions.h"
#include "app/ExitCode.h"

namespace hoophop {

class GameApp {
public:
    explicit GameApp(AppOptions options);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // The process exit code (an ExitCode).
    int Run();
    // Prepares, opens the window, loads the content and installs the services; an exit code
    // when the run ends before its first frame.
    std::optional<int> Start();
    // Plays one frame; false once the run is over (quit, frame limit, bot done).
    bool Step();
    // Writes the outputs asked for and tells how the run went: the process exit code.
    int Finish();
    // Frames the last Run played.
    uint64_t FramesRun() const { return _framesRun; }

private:
    struct Session;

    ExitCode Validate();
    // --screenshot-set: one run of the screenshot tour at each named resolution.
    ExitCode ScreenshotSet();
    void WriteShot(Session& s, const std::string& shot);
    ExitCode Prepare(Session& s);
    ExitCode OpenWindow(Session& s);
    ExitCode LoadContent(Session& s);
    void InstallServices(Session& s);
    void BeginPlay(Session& s);
    // The scene's size against the window's when the command line names none.
    static engine::RenderScale DefaultRenderScale();
    // Feeds the frame's time to the render scale, and lets it move when the game is at rest.
    void FollowRenderScale(Session& s);
    ExitCode WriteOutputs(Session& s);
    ExitCode BotVerdict(const Session& s) const;
    std::filesystem::path DataDir() const { return DataDirOf(_options); }

public:
    // The content folder a run with these options reads: --data, $HOOPHOP_DATA, or the first of the
    // installed and the built-in folders that holds the game (DataLocator); empty when none does.
    static std::filesystem::path DataDirOf(const AppOptions& options);

private:
    AppOptions _options;
    std::unique_ptr<Session> _session;
    uint64_t _framesRun = 0;
};

} // namespace hoophop
