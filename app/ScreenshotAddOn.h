#pragma once
// --screenshot FILE: when the run is over, the last frame is drawn again and written as a PNG
// (read back before it is swapped away). Failed when it cannot be written.
#include <string>

#include "app/PlayAddOn.h"

namespace hoophop {

class ScreenshotAddOn : public PlayAddOn {
public:
    explicit ScreenshotAddOn(std::string file) : _file(std::move(file)) {}

    ExitCode WriteOutputs(PlaySession& session) override;

private:
    std::string _file;
};

} // namespace hoophop
