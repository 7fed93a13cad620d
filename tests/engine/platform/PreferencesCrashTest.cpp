// Kills a process in the middle of storing its preferences, again and again, and checks that the
// file on disk is always whole and never goes back on a store that had returned.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <random>

#include <nlohmann/json.hpp>

#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/platform/FilePreferences.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr int KILLS = 200;
constexpr int MAX_DELAY_US = 20000;
const char* const KEYS[2] = {"Level", "COINS"};

// What the child tells the parent through a pipe, before and after each store. Writes this
// small to a pipe are atomic, so the parent reads whole messages even when the child dies.
struct Message {
    int32_t done; // 0: about to store, 1: the store returned
    int32_t key;  // index into KEYS
    int32_t value;
};

[[noreturn]] void RunChild(const fs::path& file, int pipeOut) {
    Log::SetConsoleEnabled(false);
    FilePreferences prefs(file);
    // Carry on from what the file holds, so values only ever grow across children.
    int start = prefs.GetInt("Level", 0);
    for (int i = start + 1; i < start + 1000000; ++i) {
        for (int32_t k = 0; k < 2; ++k) {
            int value = k == 0 ? i : i * 10;
            Message m{0, k, value};
            if (::write(pipeOut, &m, sizeof m) != sizeof m) ::_exit(3);
            prefs.SetInt(KEYS[k], value);
            m.done = 1;
            if (::write(pipeOut, &m, sizeof m) != sizeof m) ::_exit(3);
        }
    }
    ::_exit(2); // never reached within the parent's delays
}

struct KeyBounds {
    int committed = 0; // highest value whose store had returned
    int started = 0;   // highest value whose store had begun
    int seen = 0;      // value found in the file after the previous kill
};

} // namespace

TEST(FilePreferencesCrash, KilledMidStoreNeverLosesOrCorruptsAValue) {
    hhtest::TempDir dir;
    fs::path file = dir / "prefs.json";
    std::mt19937 rng(20240601);
    std::uniform_int_distribution<int> delay(0, MAX_DELAY_US);

    KeyBounds bounds[2];
    int killsMidStore = 0, killsBeforeFirstStore = 0, storesCompleted = 0;
    auto startTime = std::chrono::steady_clock::now();

    for (int kill = 0; kill < KILLS; ++kill) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            RunChild(file, fds[1]);
        }
        ::close(fds[1]);
        ::usleep(useconds_t(delay(rng)));
        ASSERT_EQ(::kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended on its own, status " << status;

        bool midStore = false, anyDone = false;
        Message m;
        while (::read(fds[0], &m, sizeof m) == sizeof m) {
            ASSERT_TRUE(m.key == 0 || m.key == 1);
            KeyBounds& b = bounds[m.key];
            if (m.done) {
                b.committed = std::max(b.committed, m.value);
                ++storesCompleted;
                anyDone = true;
            } else {
                b.started = std::max(b.started, m.value);
            }
            midStore = !m.done;
        }
        ::close(fds[0]);
        killsMidStore += midStore;
        killsBeforeFirstStore += !anyDone;

        SCOPED_TRACE("kill " + std::to_string(kill));
        if (!fs::exists(file)) {
            ASSERT_EQ(bounds[0].committed, 0) << "the file vanished after a store had returned";
            continue;
        }
        nlohmann::json json;
        ASSERT_NO_THROW(json = nlohmann::json::parse(hhtest::ReadBytes(file))) << hhtest::ReadBytes(file);
        ASSERT_TRUE(json.is_object());
        for (int k = 0; k < 2; ++k) {
            KeyBounds& b = bounds[k];
            int v = json.value(KEYS[k], 0);
            ASSERT_TRUE(json.contains(KEYS[k]) || b.committed == 0) << KEYS[k];
            EXPECT_GE(v, b.committed) << KEYS[k] << ": a store that had returned was lost";
            EXPECT_LE(v, b.started) << KEYS[k] << ": a value no child wrote";
            EXPECT_GE(v, b.seen) << KEYS[k] << ": went backwards";
            if (k == 1) {
                EXPECT_EQ(v % 10, 0) << "COINS holds only values the child wrote";
            }
            b.seen = v;
        }
        if (::testing::Test::HasFailure()) break;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - startTime).count();

    // A clean start afterwards: no error, nothing moved aside, the killed writers' temporary
    // files cleared away.
    LogCapture log;
    FilePreferences after(file);
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_EQ(after.GetInt("Level", 0), bounds[0].seen);
    for (auto& e : fs::directory_iterator(dir.Path()))
        EXPECT_EQ(e.path().filename(), "prefs.json") << "left behind: " << e.path();

    EXPECT_GT(bounds[0].committed, 0) << "no child ever finished a store: the delays are too short to test anything";
    EXPECT_GT(killsMidStore, 0) << "no kill landed inside a store";
    std::cout << "[ crash    ] " << KILLS << " kills in " << seconds << " s: " << killsMidStore << " inside a store, "
              << killsBeforeFirstStore << " before the first store returned, " << storesCompleted
              << " stores completed, final Level " << bounds[0].seen << "\n";
}
