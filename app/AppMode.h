#pragma once
// One way the program runs, picked from the command line by GameApp: play (in a window or
// headless, with the add-ons the command line asks for), check the content, describe the kinds,
// the level report, the screenshot set. Every mode is driven the same way: Start once, Step once
// a frame while it says Continue, then Finish once for the process's exit code. A mode without
// frames does its whole work in Start and says Stop (or Fail) there.
#include <cstdint>

#include "app/ExitCode.h"
#include "app/StepResult.h"

namespace hoophop {

class AppMode {
public:
    virtual ~AppMode() = default;
    // Everything before the first frame: Continue when frames follow.
    virtual StepResult Start() = 0;
    // One frame: Continue while the run goes on.
    virtual StepResult Step() { return StepResult::Stop; }
    // How the run went, once Start or a Step has said Stop or Fail.
    virtual ExitCode Finish() = 0;
    // Frames the mode played.
    virtual uint64_t FramesPlayed() const { return 0; }
};

} // namespace hoophop
