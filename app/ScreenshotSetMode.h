#pragma once
// --screenshot-set DIR: the screenshot tour (ScreenshotTour) at every resolution the content
// names, each shape in a run of its own that writes DIR/<name>-<shot>.png and .json. A shape
// with an unusable name or size, or a run that fails, makes the exit code Failed; the others
// are still taken.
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
