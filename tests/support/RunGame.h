#pragma once
// Runs the real game executable for end-to-end tests and captures what it printed.
#include <filesystem>
#include <string>

namespace hoophop::test {

struct GameRun {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

// Runs `hoophop <arguments>` (the arguments are passed through the shell: quote paths).
GameRun RunGame(const std::string& arguments);

// A fresh copy of the real data folder to break or change.
std::filesystem::path CopyData(const std::filesystem::path& into);

std::filesystem::path TempDir(const std::string& name);

} // namespace hoophop::test
