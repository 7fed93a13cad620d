#pragma once
// --validate: loads all of the content the way a run would, runs the game's own content checks
// and the audio library's, prints every problem and warning (and the level checks' notes), and
// ends Ok only when nothing is wrong.
#include <filesystem>

#include "app/OneShotMode.h"

namespace hoophop {

class ValidateMode : public OneShotMode {
public:
    explicit ValidateMode(std::filesystem::path dataDir) : _dataDir(std::move(dataDir)) {}

protected:
    ExitCode Run() override;

private:
    std::filesystem::path _dataDir;
};

} // namespace hoophop
