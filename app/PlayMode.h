#pragma once
// A run of the game itself, in a window or headless, in the steps Start takes: prepare (input
// script, window or headless, the save), open the window, load the content into the engine,
// install the services that feed and draw the frames and the add-ons the command line asks for
// (the bot, the screenshot tour, the last frame's picture, the scene dump), and set the frame
// limit. Each Step plays one frame; Finish has the add-ons write their outputs and judge the
// run, and says whether the save was kept.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppMode.h"
#include "app/AppOptions.h"
#include "app/PlayAddOn.h"

namespace hoophop {

struct PlaySession;
class LiveReload;

class PlayMode : public AppMode {
public:
    explicit PlayMode(AppOptions options);
    ~PlayMode() override;

    // One more add-on, installed after those the command line asks for (a host's own, a test's);
    // before Start.
    void Add(std::unique_ptr<PlayAddOn> addOn) { _extraAddOns.push_back(std::move(addOn)); }

    StepResult Start() override;
    StepResult Step() override;
    ExitCode Finish() override;
    uint64_t FramesPlayed() const override { return _framesRun; }
    // --watch: the problems the window shows while no run can be built (none while one plays).
    std::vector<std::string> ShownProblems() const;

private:
    ExitCode Prepare(PlaySession& s);
    ExitCode OpenWindow(PlaySession& s);
    ExitCode LoadContent(PlaySession& s);
    void InstallServices(PlaySession& s);
    void InstallAddOns(PlaySession& s);
    void BeginPlay(PlaySession& s);
    // --level N: the level counter set (once, before the first scene loads), N and K checked
    // against the content.
    ExitCode StartLevel(PlaySession& s);
    // --level N or --platform K past what the content has: said, kept as the problem, refused.
    ExitCode PlaceDoesNotFit(const std::string& why);
    // --watch: the run built afresh from the content as it is now, on the platform the player
    // stood on; or, when the content cannot be loaded, its problems kept to be shown.
    void Rebuild(PlaySession& s);
    // A frame of the problems alone, while no run can be built.
    StepResult ProblemsFrame(PlaySession& s);

    AppOptions _options;
    std::unique_ptr<PlaySession> _session;
    std::vector<std::unique_ptr<PlayAddOn>> _extraAddOns;
    std::optional<ExitCode> _notStarted; // why the run ended before its first frame
    std::unique_ptr<LiveReload> _watch;  // --watch
    std::vector<std::string> _problems;  // the last content load's problems, as reported
    bool _levelSet = false;              // --level N has set the counter
    size_t _startPlatform = 0;           // the platform the run starts on (0: the menu)
    uint64_t _framesRun = 0;
    uint64_t _problemFrames = 0;         // frames shown on the problems screen since it came up
};

} // namespace hoophop
