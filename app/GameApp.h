#pragma once
// The program's run: the mode the command line asks for (AppMode), found and driven. Play in a
// window or headless is PlayMode; --validate, --describe-kinds, --level-report and
// --screenshot-set are modes of their own that do their work before any frame.
//
// Run() does it all in one call. A host that owns the loop itself (the browser, which hands out
// one frame per animation callback) calls Start(), then Step() once a frame while it says
// true, then Finish(): the same steps in the same order.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/AppMode.h"
#include "app/AppOptions.h"

namespace hoophop {

class GameApp {
public:
    explicit GameApp(AppOptions options);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // The process exit code (an ExitCode).
    int Run();
    // Finds the content and starts the mode; an exit code when the run ends before its first
    // frame (a mode without frames always does).
    std::optional<int> Start();
    // Plays one frame; false once the run is over (quit, frame limit, bot done).
    bool Step();
    // Tells how the run went: the process exit code.
    int Finish();
    // Frames the last Run played.
    uint64_t FramesRun() const { return _mode ? _mode->FramesPlayed() : 0; }

    // The content folder a run with these options reads: --data, $HOOPHOP_DATA, or the first of the
    // installed and the built-in folders that holds the game (DataLocator); empty when none does.
    static std::filesystem::path DataDirOf(const AppOptions& options);

private:
    std::unique_ptr<AppMode> ModeAsked() const;

    AppOptions _options;
    std::unique_ptr<AppMode> _mode;
};

} // namespace hoophop
