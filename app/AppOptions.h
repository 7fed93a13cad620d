#pragma once
// The command line of the game.
#include <cstdint>
#include <optional>
#include <string>

namespace hoophop {

struct AppOptions {
    bool headless = false;
    std::optional<uint64_t> frames;
    std::string saveFile;    // preferences; default in the XDG data folder
    std::string eventsFile;  // SDK event log; default beside the save file
    std::string dataDir;
    std::string screenshotFile;
    std::string dumpSceneFile;
    std::string inputFile;
    bool validate = false;
    bool editor = false;
    bool socialInitFails = false;
    int autoplay = 0;

    // Parses argv; on --help or a bad command line prints and returns the exit code to use.
    static std::optional<int> Parse(int argc, char** argv, AppOptions& out);
};

} // namespace hoophop
