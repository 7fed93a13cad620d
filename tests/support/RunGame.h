#pragma once
// Runs the real game executable for end-to-end tests and captures what it printed.
#include <filesystem>
#include <string>

namespace hoophop::test {

struct GameRun {
    int exitCode = -1;
    std::string output; // stdout and stderr together (RunGameApart: stdout only)
    std::string errors; // RunGameApart: stderr
};

// Runs `hoophop <arguments>` (the arguments are passed through the shell: quote paths).
GameRun RunGame(const std::string& arguments);

// A fresh copy of the real data folder to break or change.
// Same, with standard output and standard error kept apart, and environment assignments
// ("DISPLAY= XDG_DATA_HOME='/tmp/x'") put before the command.
GameRun RunGameApart(const std::string& arguments, const std::string& environment = "");

std::filesystem::path CopyData(const std::filesystem::path& into);
// The whole of a file, byte for byte (empty when it cannot be read).
std::string ReadFile(const std::filesystem::path& file);

std::filesystem::path TempDir(const std::string& name);

} // namespace hoophop::test
