#pragma once
// The process's exit codes. --help and the README list them from here.
#include <string>

namespace hoophop {

enum class ExitCode : int {
    Ok = 0,             // the run ended as asked; --validate: the content is clean
    Failed = 1,         // --validate found problems, or --screenshot / --dump-scene could not be written
    CannotStart = 2,    // the run cannot start: an unusable input script, save (not a regular
                        // file, or in use by another run) or content, a file named on the command
                        // line that is not a regular file, or --screenshot with no window
    BotLost = 3,        // --autoplay did not win its levels (stuck, or out of frames)
    BotErrors = 4,      // --autoplay won its levels, but lines reached the error log
    SaveSetAside = 5,   // the run played on without its save: the save was unreadable and moved
                        // aside (or could not be moved, and nothing was stored); before 0 and 4
    BadCommandLine = 64 // an unknown option or a bad value on the command line
};

constexpr int ToInt(ExitCode code) { return static_cast<int>(code); }

// One line a code: "  0  the run ended as asked; ...".
std::string ExitCodesText();

} // namespace hoophop
