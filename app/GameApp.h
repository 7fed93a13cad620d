#pragma once
// One run of the game: installs the platform services, builds the scene, runs frames until
// told to stop, and writes what was asked for at exit.
#include <filesystem>

#include "app/AppOptions.h"

namespace hoophop {

class GameApp {
public:
    explicit GameApp(AppOptions options) : _options(std::move(options)) {}
    // The process exit code.
    int Run();
    // Frames the last Run played.
    uint64_t FramesRun() const { return _framesRun; }

private:
    int Validate();
    std::filesystem::path DataDir() const;

    AppOptions _options;
    uint64_t _framesRun = 0;
};

} // namespace hoophop
