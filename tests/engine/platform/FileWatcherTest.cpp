/*
 * Runs the inotify and polling watchers through the same file changes and checks which relative
 * paths come back, then tests how a watcher is opened, the poller's interval and the debounce. The
 * fixture fills a folder before it opens a watcher on it, so only later changes count as news.
 * Asking for changes also uses them up, so the order of writes and calls matters within each case.
 * The debounce cases touch no files and pass in made-up times instead of waiting.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/platform/ChangeDebounce.h"
#include "engine/platform/FileWatcher.h"
#include "engine/platform/InotifyFileWatcher.h"
#include "engine/platform/PollingFileWatcher.h"

using namespace engine;
using hhtest::TempDir;
using hhtest::WriteBytes;
namespace fs = std::filesystem;

namespace {

// Each case runs on both watchers: the one Linux uses and the fallback everywhere else.
enum class Kind { Inotify, Polling };

class FileWatcherTest : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override {
        fs::create_directories(dir / "levels");
        WriteBytes(dir / "levels/a.json", "{}");
        WriteBytes(dir / "scene.json", "{}");
        // The files above are written first so that they belong to the starting state: the first
        // call to Changes() in a case has to come back empty.
        if (GetParam() == Kind::Inotify) {
            watcher = InotifyFileWatcher::Open(dir.Path());
            // A skip raised in SetUp also keeps the test body from running, so no case goes on to
            // use a null watcher.
            if (!watcher) GTEST_SKIP() << "no inotify here";
        } else {
            // An interval of 0.0 lets each call look at the disk at once, so the cases need no
            // sleeps.
            watcher = std::make_unique<PollingFileWatcher>(dir.Path(), 0.0);
        }
    }
    // Sorts the paths so that cases can compare whole lists without relying on the order in which
    // a watcher reports them.
    std::vector<std::string> Changes() {
        auto c = watcher->Changes();
        std::sort(c.begin(), c.end());
        return c;
    }
    // The poller tells a change by size or time of change; a rewrite of the same size within the
    // file system's clock tick would pass it by, so the rewrites here change the size.
    TempDir dir;
    // Declared after dir, so it is destroyed before dir.
    std::unique_ptr<FileWatcher> watcher;
};

TEST_P(FileWatcherTest, ReportsEachKindOfSaveOnceAndNothingWhenQuiet) {
    EXPECT_TRUE(Changes().empty());

    WriteBytes(dir / "levels/a.json", "{\"Id\": 1}");
    EXPECT_EQ(Changes(), std::vector<std::string>{"levels/a.json"}) << "written in place";
    EXPECT_TRUE(Changes().empty()) << "each change is told once";

    // An editor that writes a copy and moves it over the file.
    WriteBytes(dir / "levels/.a.json.swp", "{\"Id\": 22}");
    fs::rename(dir / "levels/.a.json.swp", dir / "levels/a.json");
    // Only the final name is looked for, because a watcher may also report the short-lived swap
    // file.
    auto moved = Changes();
    EXPECT_NE(std::find(moved.begin(), moved.end(), "levels/a.json"), moved.end()) << "moved into place";

    fs::remove(dir / "scene.json");
    EXPECT_EQ(Changes(), std::vector<std::string>{"scene.json"}) << "removed";
}

TEST_P(FileWatcherTest, FilesInAFolderMadeLaterAreWatched) {
    // Two levels are made and a file is written before the watcher is next asked, so it must pick
    // up a file that may predate any watch on its folder, and report it once without the folder
    // names.
    fs::create_directories(dir / "templates/platforms");
    WriteBytes(dir / "templates/platforms/turned.json", "{}");
    EXPECT_EQ(Changes(), std::vector<std::string>{"templates/platforms/turned.json"});
    WriteBytes(dir / "templates/platforms/turned.json", "{ }");
    EXPECT_EQ(Changes(), std::vector<std::string>{"templates/platforms/turned.json"}) << "and written again later";
}

TEST_P(FileWatcherTest, ALinkOutOfTheFolderIsNotFollowed) {
    TempDir outside;
    WriteBytes(outside / "secret.json", "{}");
    fs::create_directory_symlink(outside.Path(), dir / "elsewhere");
    Changes(); // the link itself is news to the poller's list: it holds no regular file
    if (GetParam() == Kind::Inotify) {
        // Watched from the start: a watcher opened with the link already there.
        watcher = InotifyFileWatcher::Open(dir.Path());
        ASSERT_TRUE(watcher);
    }
    // The size goes from 2 to 8 bytes, so a poller that followed the link would notice.
    WriteBytes(outside / "secret.json", "{\"x\": 1}");
    EXPECT_TRUE(Changes().empty());
}

TEST_P(FileWatcherTest, AContentFolderNamedByALinkIsWatchedFromItsTop) {
    TempDir elsewhere;
    const fs::path link = elsewhere / "content";
    fs::create_directory_symlink(dir.Path(), link);
    if (GetParam() == Kind::Inotify) {
        // Unlike a link found inside the folder, a link given as the root is followed. The writes
        // below go through the real path, yet the names come back relative to the root.
        watcher = InotifyFileWatcher::Open(link);
        ASSERT_TRUE(watcher);
    } else {
        watcher = std::make_unique<PollingFileWatcher>(link, 0.0);
    }
    WriteBytes(dir / "scene.json", "{\"x\": 1}");
    WriteBytes(dir / "levels/a.json", "{\"x\": 1}");
    EXPECT_EQ(Changes(), (std::vector<std::string>{"levels/a.json", "scene.json"}));
}

INSTANTIATE_TEST_SUITE_P(Both, FileWatcherTest, ::testing::Values(Kind::Inotify, Kind::Polling),
                         [](const auto& info) { return info.param == Kind::Inotify ? "Inotify" : "Polling"; });

TEST(FileWatcherOpen, TakesTheKernelsNoticesOnLinuxAndRefusesANonFolder) {
    TempDir dir;
    std::string error;
    auto watcher = FileWatcher::Open(dir.Path(), error);
    ASSERT_TRUE(watcher) << error;
#ifdef __linux__
    EXPECT_STREQ(watcher->Method(), "inotify");
#endif
    WriteBytes(dir / "file.json", "{}");
    // Refusal is a null result with the reason left in error.
    EXPECT_TRUE(FileWatcher::Open(dir / "file.json", error) == nullptr);
    EXPECT_NE(error.find("is not a folder"), std::string::npos) << error;
    EXPECT_TRUE(FileWatcher::Open(dir / "missing", error) == nullptr);
}

TEST(PollingFileWatcher, LooksOnlyOnceItsIntervalHasPassed) {
    TempDir dir;
    // Creating the watcher counts as a look, so the first call falls within the 0.5 s and returns
    // nothing. The change isn't lost: the call after 550 ms reports it.
    PollingFileWatcher watcher(dir.Path(), 0.5);
    WriteBytes(dir / "a.json", "{}");
    EXPECT_TRUE(watcher.Changes().empty()) << "asked again at once";
    ::usleep(550000);
    EXPECT_EQ(watcher.Changes(), std::vector<std::string>{"a.json"});
}

TEST(ChangeDebounce, HandsOnABatchOnlyWhenTheSavesHaveSettled) {
    using ms = std::chrono::milliseconds;
    const ChangeDebounce::Clock::time_point t0{};
    // Times are in seconds: 50 ms of quiet releases a batch, and 400 ms is the longest wait.
    ChangeDebounce d(0.05, 0.4);
    EXPECT_FALSE(d.Settled(t0 + ms(1000))) << "nothing noted";
    d.Note({}, t0);
    EXPECT_FALSE(d.Pending()) << "an empty look adds nothing";

    d.Note({"a.json"}, t0);
    // a.json is noted twice but appears once in the batch. This note also restarts the quiet time:
    // at 60 ms only 30 ms have passed, at 81 ms it is 51.
    d.Note({"a.json", "b.json"}, t0 + ms(30));
    EXPECT_FALSE(d.Settled(t0 + ms(60))) << "30 ms after the last change: still quiet too short";
    auto batch = d.Settled(t0 + ms(81));
    ASSERT_TRUE(batch);
    EXPECT_EQ(*batch, (std::vector<std::string>{"a.json", "b.json"}));
    EXPECT_FALSE(d.Pending());
    EXPECT_FALSE(d.Settled(t0 + ms(200))) << "handed on once";

    // A stream of changes 20 ms apart is still handed on within the longest wait.
    const auto t1 = t0 + ms(1000);
    std::optional<std::vector<std::string>> streamed;
    int at = 0;
    // The quiet time never reaches 50 ms here, so only the longest wait can end the loop. The step
    // still runs after the batch arrives: a release at 400 ms leaves at on 420, within the bounds
    // below.
    for (; at <= 1000 && !streamed; at += 20) {
        d.Note({"c.json"}, t1 + ms(at));
        streamed = d.Settled(t1 + ms(at));
    }
    ASSERT_TRUE(streamed);
    // Read after the batch was handed on, so the time of its first change must outlast Settled().
    EXPECT_EQ(d.FirstSeen(), t1);
    EXPECT_GE(at, 400);
    EXPECT_LE(at, 440);
}

} // namespace
