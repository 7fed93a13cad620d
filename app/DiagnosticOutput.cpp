/*
 * Decides where diagnostics go: a windowed run whose standard error nobody seems to read gets a
 * log file in the user's state folder.
 */
#include "app/DiagnosticOutput.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/core/Log.h"

namespace hoophop {

namespace fs = std::filesystem;

// A terminal, pipe or regular file counts as read. Anything else, such as /dev/null, does not, nor
// does a descriptor that fstat fails on.
bool DiagnosticOutput::StandardErrorIsRead() {
    if (::isatty(STDERR_FILENO)) return true;
    struct stat st {};
    if (::fstat(STDERR_FILENO, &st) != 0) return false;
    return S_ISFIFO(st.st_mode) || S_ISREG(st.st_mode);
}

fs::path DiagnosticOutput::LogFilePath() {
    const char* xdg = std::getenv("XDG_STATE_HOME");
    // The XDG rules say a relative value is to be ignored.
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "hoophop" / "hoophop.log";
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".local" / "state" / "hoophop" / "hoophop.log";
    return {};
}

fs::path DiagnosticOutput::Configure(bool windowed, bool quiet) {
    // Set before the early returns, so quiet also holds for headless runs.
    engine::Log::SetDiagnosticsQuiet(quiet);
    if (!windowed || StandardErrorIsRead()) return {};
    fs::path file = LogFilePath();
    if (file.empty()) return {};
    std::error_code ec;
    // The error code is not looked at, since a folder that could not be made shows up when SetFile
    // fails.
    fs::create_directories(file.parent_path(), ec);
    std::string why;
    if (!engine::Log::SetFile(file.string(), &why)) {
        engine::Log::Error("cannot write the log file " + file.string() + ": " + why);
        return {};
    }
    return file;
}

} // namespace hoophop
