#pragma once
// Where the game's diagnostic and error lines go. Standard error when someone reads it (a
// terminal, a pipe, a file the caller redirected to); a windowed game started from a desktop
// launcher has nobody there (standard error is /dev/null, closed, or the session's socket), so
// its lines go to $XDG_STATE_HOME/hoophop/hoophop.log (~/.local/state/hoophop/hoophop.log)
// instead, where a player can find them for a bug report.
#include <filesystem>
#include <string>

namespace hoophop {

class DiagnosticOutput {
public:
    // Whether standard error reaches a reader: a terminal, a pipe or a regular file.
    static bool StandardErrorIsRead();
    // The log file of windowed runs without a reader.
    static std::filesystem::path LogFilePath();
    // Sets up the logs for this run: quiet silences diagnostic lines; windowed runs without a
    // reader of standard error write to LogFilePath(). Returns the file in use, empty for stderr.
    static std::filesystem::path Configure(bool windowed, bool quiet);
};

} // namespace hoophop
