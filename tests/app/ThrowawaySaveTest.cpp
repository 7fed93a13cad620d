// Throwaway save folders of runs that were killed outright are cleared by the next run; those of
// runs still going, and anything else in the temporary folder, are left alone.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/ThrowawaySave.h"
#include "tests/support/RunGame.h"

namespace fs = std::filesystem;
using hoophop::ThrowawaySave;

// Sets up a folder with one entry per case, calls ClearStale on it once and compares the names
// left; the test after it checks OwnerOf's reading of a name without touching the disk.
TEST(ThrowawaySave, FoldersOfDeadRunsAreClearedAndNothingElse) {
    pid_t dead = ::fork();
    ASSERT_GE(dead, 0);
    // _exit skips the exit handlers and stdio buffers copied from the parent, so the child prints
    // nothing of the test run a second time.
    if (dead == 0) ::_exit(0);
    ::waitpid(dead, nullptr, 0); // gone, and its id free
    const fs::path base = hoophop::test::TempDir("throwaway");
    const std::string deadName = "hoophop-demo-" + std::to_string(dead) + "-Ab12Cd";
    // The parent of this test process stands in for a run still going.
    const std::string liveName = "hoophop-demo-" + std::to_string(::getppid()) + "-Xy34Zw";
    // A subfolder and a file inside mean that only a recursive removal can clear it.
    fs::create_directories(base / deadName / "inner");
    std::ofstream(base / deadName / "prefs.json") << "{}";
    fs::create_directories(base / liveName);
    fs::create_directories(base / "elsewhere");
    // The name is well formed and its id is dead, so only being a link sets this entry apart.
    fs::create_symlink(base / "elsewhere", base / ("hoophop-demo-" + std::to_string(dead) + "-Ln56Kq"));
    for (const char* other : {"hoophop-demo-abc-Ab12Cd", "hoophop-demo-12-short", "hoophop-kill-x", "hoophop-demo-XXXXXX"})
        fs::create_directories(base / other);

    EXPECT_EQ(ThrowawaySave::ClearStale(base), 1);
    std::vector<std::string> left;
    for (auto& e : fs::directory_iterator(base)) left.push_back(e.path().filename().string());
    // directory_iterator gives no fixed order, and where the names with ids sort depends on the
    // ids, so both lists are sorted.
    std::sort(left.begin(), left.end());
    std::vector<std::string> expected = {"elsewhere", "hoophop-demo-" + std::to_string(dead) + "-Ln56Kq",
                                         "hoophop-demo-12-short", "hoophop-demo-XXXXXX", "hoophop-demo-abc-Ab12Cd",
                                         "hoophop-kill-x", liveName};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected) << "the dead run's folder went; a link named like one did not";
    fs::remove_all(base);
}

TEST(ThrowawaySave, ANameTellsItsOwnerOnlyInTheFormAFolderIsMadeIn) {
    EXPECT_EQ(ThrowawaySave::OwnerOf("hoophop-demo-4242-a1B2c3"), 4242);
    // In turn: empty id, letter in the id, five-character suffix, no suffix, ten-digit id (though
    // it fits 32 bits), no id, another prefix.
    for (const char* name : {"hoophop-demo--a1B2c3", "hoophop-demo-42a-a1B2c3", "hoophop-demo-4242-a1B2c", "hoophop-demo-4242",
                             "hoophop-demo-1234567890-a1B2c3", "hoophop-demo-a1B2c3", "other-4242-a1B2c3"})
        EXPECT_FALSE(ThrowawaySave::OwnerOf(name).has_value()) << name;
}
