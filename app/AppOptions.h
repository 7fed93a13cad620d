#pragma once
// The command line of the game.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/RenderScale.h"

namespace hoophop {

struct AppOptions {
    bool headless = false;
    std::optional<uint64_t> frames;
    std::string saveFile;   // preferences; default in the XDG data folder
    std::string eventsFile; // SDK event log; default beside the save file
    std::string dataDir;
    std::string screenshotFile;
    std::string dumpSceneFile;
    std::string inputFile;
    bool validate = false;
    bool upgrade = false;                  // --validate --upgrade: files rewritten in the current form
    std::vector<std::string> upgradeFiles; // the files (references inside the data folder)
    std::string upgradeTo;                 // --upgrade-to: the one file's text goes here
    bool upgradeInPlace = false;           // --upgrade-in-place: rewritten where they are
    bool describeKinds = false;            // print the field reference of the kinds, then exit
    std::vector<std::string> describeOnly; // --describe-kinds KIND...: only these
    bool editor = false;
    bool socialInitFails = false;
    int autoplay = 0;
    bool levelReport = false; // play every level with the bot, one line each
    int level = 0;            // the level of the order of play to play (or to report on), from 1
    int platform = 0;         // with --level: the run starts on this platform of it, from 1
    bool watch = false;       // reload the content when a file of it is saved (in a window)
    bool reportEntry = false; // one level of a level report: the bot's line says how it went
    bool mute = false;        // a window without sound
    bool quiet = false;       // no diagnostic lines (errors are still written)
    bool developer = false;   // developer keys on (P walks to the next waypoint)
    // The screen in pixels: the window's drawable size, or the headless screen's. 0 = default.
    int width = 0;
    int height = 0;
    std::string screenshotSetDir; // every screen at every named resolution, then exit
    // Given by the screenshot set to each of its runs (a hidden option): the tour of the screens
    // writes <tourPrefix>-<screen>.png and .json.
    std::string tourPrefix;
    // The 3D scene's size against the window's: a fixed fraction or automatic ("auto"), as
    // written on the command line (the screenshot set hands it on to its runs). None: the
    // platform's default (RenderScaleFollower).
    std::string renderScaleText;
    std::optional<engine::RenderScale> renderScale;

    // The counts the command line takes, each from 1.
    static constexpr uint64_t MAX_FRAMES = 1000000000;
    static constexpr uint64_t MAX_AUTOPLAY = 1000000;
    static constexpr uint64_t MAX_LEVEL = 1000000;
    // "600" -> 600; none for anything but plain digits within min..max.
    static std::optional<uint64_t> ParseCount(const std::string& text, uint64_t min, uint64_t max);
    // The error for a --level past the order of play, one wording for every mode that takes it.
    static std::string LevelPastTheOrder(int level, size_t levels);

    static constexpr int MIN_SIZE = 64;
    static constexpr int MAX_SIZE = 8192;
    // "540x960" -> (540, 960); none for anything else or a side outside MIN_SIZE..MAX_SIZE.
    static std::optional<glm::ivec2> ParseSize(const std::string& text);

    // Parses argv; on --help or a bad command line prints and returns the exit code to use.
    static std::optional<int> Parse(int argc, char** argv, AppOptions& out);
};

} // namespace hoophop
