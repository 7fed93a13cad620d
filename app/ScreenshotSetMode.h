#pragma once
// --screenshot-set DIR: the screenshot tour (ScreenshotTour) at every resolution the content
// names, each shape a run of its own, one after the other in this process, that writes
// DIR/<name>-<shot>.png and .json. A shape with an unusable name or size, or a run that fails,
// makes the exit code Failed; the others are still taken. A stop signal ends the set after the
// shape under way.
#include "app/AppOptions.h"
#include "app/OneShotMode.h"

namespace hoophop {

class ScreenshotSetMode : public OneShotMode {
public:
    explicit ScreenshotSetMode(AppOptions options) : _options(std::move(options)) {}

protected:
    ExitCode Run() override;

private:
    AppOptions _options;
};

} // namespace hoophop
