// SIGINT, SIGTERM and SIGHUP end a run alike: the frame finishes, the report is written, the
// save stores what it kept back and the throwaway save folder goes; then the process ends as
// killed by the signal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "tests/support/RunGame.h"

namespace fs = std::filesystem;
using namespace hoophop::test;

namespace {

// The throwaway folder a run of process `pid` made, if it is there.
fs::path FolderOf(pid_t pid) {
    const std::string prefix = "hoophop-demo-" + std::to_string(pid) + "-";
    for (auto& e : fs::directory_iterator(fs::temp_directory_path()))
        if (e.path().filename().string().rfind(prefix, 0) == 0) return e.path();
    return {};
}

struct SignalCase {
    const char* name;
    int signal;
    bool ownSave; // --save in a folder of the test's, instead of the throwaway one
};

class StopSignal : public ::testing::TestWithParam<SignalCase> {};

TEST_P(StopSignal, EndsTheRunCleanlyAndThenAsKilledByIt) {
    const int signal = GetParam().signal;
    const fs::path dir = TempDir("signal");
    const fs::path out = dir / "out.txt";
    const std::string save = (dir / "prefs.json").string();
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // As a terminal's program would have it: the signal at its default, whatever the test runner set.
        ::signal(signal, SIG_DFL);
        int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        if (GetParam().ownSave)
            ::execl(HOOPHOP_BIN, HOOPHOP_BIN, "--headless", "--quiet", "--autoplay", "1000000", "--save", save.c_str(),
                    nullptr);
        else
            ::execl(HOOPHOP_BIN, HOOPHOP_BIN, "--headless", "--quiet", "--autoplay", "1000000", nullptr);
        ::_exit(127);
    }
    // Wait for the first won level to reach the throwaway save, so the run is well under way.
    fs::path folder;
    int level = 0;
    for (int i = 0; i < 1000 && level < 1; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (folder.empty()) folder = GetParam().ownSave ? dir : FolderOf(pid);
        if (folder.empty()) continue;
        auto saved = nlohmann::json::parse(ReadFile(folder / "prefs.json"), nullptr, false);
        if (saved.is_object()) level = saved.value("Level", 0);
    }
    ASSERT_GE(level, 1) << "the run never won a level: " << ReadFile(out);
    ASSERT_EQ(::kill(pid, signal), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "status " << status;
    if (GetParam().ownSave) {
        // The save is whole and its coins are accounted for: every won level's 20, stored or
        // held by the claim still flying, but for a last victory whose claim had not begun.
        auto saved = nlohmann::json::parse(ReadFile(save));
        const int level = saved.value("Level", 0);
        const int coins = std::max(saved.value("COINS", 0), saved.value("COINS_CLAIM", 0));
        EXPECT_TRUE(coins == 20 * level || coins == 20 * (level - 1)) << saved.dump();
    } else {
        EXPECT_FALSE(fs::exists(folder)) << "the throwaway save folder is gone";
    }
    std::string printed = ReadFile(out);
    EXPECT_NE(printed.find("autoplay: stopped after "), std::string::npos) << printed.substr(printed.size() > 400 ? printed.size() - 400 : 0);
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Each, StopSignal,
                         ::testing::Values(SignalCase{"Interrupt", SIGINT, false}, SignalCase{"Terminate", SIGTERM, false},
                                           SignalCase{"Hangup", SIGHUP, false},
                                           SignalCase{"TerminateWithASave", SIGTERM, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
