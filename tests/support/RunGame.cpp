/*
 * Starts the game binary through the shell and collects its exit code and output. RunGame and
 * RunGameApart differ only in how they build the command line; both pass it to Run, which blocks
 * until the child is done. The remaining helpers prepare and read the files such tests need.
 */
#include "tests/support/RunGame.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>

namespace hoophop::test {

namespace {
// The trailing space matters: the quoted binary path is appended directly after it.
const char* SANITIZER_EXIT_CODES =
    "ASAN_OPTIONS=exitcode=86:detect_leaks=1 UBSAN_OPTIONS=exitcode=87:print_stacktrace=1 ";

// The exit code stays -1 if the pipe can't be opened or the shell doesn't exit normally.
GameRun Run(const std::string& command) {
    GameRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.output.append(buffer.data(), n);
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
} // namespace

GameRun RunGame(const std::string& arguments) {
    // A sanitizer report in the child ends it with its own exit code, never one the game uses.
    std::string command = SANITIZER_EXIT_CODES;
    command.append("'").append(HOOPHOP_BIN).append("' ").append(arguments).append(" 2>&1");
    return Run(command);
}

GameRun RunGameApart(const std::string& arguments, const std::string& environment) {
    // popen gives back one stream only, so stderr goes through a file in its own temporary folder.
    auto errFile = TempDir("stderr") / "err.txt";
    GameRun run = Run("env " + environment + " " + SANITIZER_EXIT_CODES + "'" + HOOPHOP_BIN + "' " + arguments +
                      " 2>'" + errFile.string() + "'");
    // Run has already waited for the child, so the file is complete by now.
    std::ifstream in(errFile);
    run.errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::filesystem::remove_all(errFile.parent_path());
    return run;
}

std::filesystem::path TempDir(const std::string& name) {
    std::random_device rd;
    // The random suffix keeps parallel runs apart; removing the folder is up to the caller.
    auto dir = std::filesystem::temp_directory_path() / ("hoophop-" + name + "-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    return dir;
}

std::filesystem::path CopyData(const std::filesystem::path& into) {
    auto data = into / "data";
    // The target folder must already exist, as copy creates "data" but not its parents.
    std::filesystem::copy(std::filesystem::path(HOOPHOP_SOURCE_DIR) / "data", data,
                          std::filesystem::copy_options::recursive);
    return data;
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace hoophop::test
