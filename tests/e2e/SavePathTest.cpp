// What the game does with the thing --save names: only a regular file (or nothing yet) is read,
// stored or moved aside; anything else is refused at start and left exactly as it was.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/RunGame.h"

namespace fs = std::filesystem;
using namespace hoophop::test;

namespace {

// "name" for a file, "name -> target" for a link, "name/" for a folder, "name|" for a FIFO,
// "name%" for a device: what `ls -F` would show. A moved-aside file's time stamp reads "*".
std::vector<std::string> Listing(const fs::path& dir) {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        if (auto at = name.find(".corrupt-"); at != std::string::npos) name = name.substr(0, at) + ".corrupt-*";
        auto st = fs::symlink_status(e.path());
        if (fs::is_symlink(st)) name += " -> " + fs::read_symlink(e.path()).string();
        else if (fs::is_directory(st)) name += "/";
        else if (fs::is_fifo(st)) name += "|";
        else if (fs::is_character_file(st) || fs::is_block_file(st)) name += "%";
        out.push_back(name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

struct SavePathCase {
    const char* name;
    std::function<void(const fs::path& dir)> make; // makes what "prefs.json" in dir is
    int exitCode;
    const char* says;                  // a fragment of standard error ("" for none)
    std::vector<std::string> added;    // names beside the save after the run that were not there
    const char* levelInTarget;         // where the won level ends up ("" when nowhere)
};

class SavePaths : public ::testing::TestWithParam<SavePathCase> {};

TEST_P(SavePaths, OnlyARegularFileIsEverReadWrittenOrMoved) {
    const SavePathCase& c = GetParam();
    const fs::path dir = TempDir(std::string("savepath-") + c.name);
    const fs::path events = TempDir(std::string("savepath-events-") + c.name) / "events.jsonl";
    c.make(dir);
    if (!fs::exists(fs::symlink_status(dir / "prefs.json")) && std::string(c.name) == "Device") {
        GTEST_SKIP() << "mknod needs root";
    }
    const auto before = Listing(dir);
    auto run = RunGameApart("--headless --quiet --autoplay 1 --save '" + (dir / "prefs.json").string() +
                            "' --events '" + events.string() + "'");
    EXPECT_EQ(run.exitCode, c.exitCode) << run.output << run.errors;
    if (*c.says) {
        EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << "one line: " << run.errors;
    } else {
        EXPECT_EQ(run.errors, "");
    }
    auto expected = before;
    expected.insert(expected.end(), c.added.begin(), c.added.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Listing(dir), expected);
    if (*c.levelInTarget) {
        EXPECT_EQ(nlohmann::json::parse(ReadFile(dir / c.levelInTarget)).value("Level", -1), 1);
    }
    fs::remove_all(dir);
    fs::remove_all(events.parent_path());
}

void Write(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

INSTANTIATE_TEST_SUITE_P(
    Table, SavePaths,
    ::testing::Values(
        SavePathCase{"Regular", [](const fs::path& d) { Write(d / "prefs.json", "{}"); }, 0, "", {"prefs.json.lock"},
                     "prefs.json"},
        SavePathCase{"Missing", [](const fs::path&) {}, 0, "", {"prefs.json", "prefs.json.lock"}, "prefs.json"},
        SavePathCase{"Directory", [](const fs::path& d) { fs::create_directory(d / "prefs.json"); }, 2,
                     "' is a directory; left it as it is", {}, ""},
        SavePathCase{"Fifo", [](const fs::path& d) { ::mkfifo((d / "prefs.json").c_str(), 0600); }, 2,
                     "' is a FIFO; left it as it is", {}, ""},
        SavePathCase{"Device",
                     [](const fs::path& d) {
                         ::mknod((d / "prefs.json").c_str(), S_IFCHR | 0666, ::makedev(1, 3)); // a /dev/null
                     },
                     2, "' is a device; left it as it is", {}, ""},
        SavePathCase{"Symlink",
                     [](const fs::path& d) {
                         Write(d / "real.json", R"({"COINS": 3})");
                         fs::create_symlink("real.json", d / "prefs.json");
                     },
                     0, "", {"real.json.lock"}, "real.json"},
        SavePathCase{"DanglingSymlink", [](const fs::path& d) { fs::create_symlink("later.json", d / "prefs.json"); }, 0,
                     "", {"later.json", "later.json.lock"}, "later.json"},
        SavePathCase{"CorruptRegular", [](const fs::path& d) { Write(d / "prefs.json", "not json"); }, 5,
                     "is not JSON", {"prefs.json.lock", "prefs.json.corrupt-*"}, "prefs.json"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

// Two games on one save: the second says so and leaves, whether it names the save itself or a
// link to it, and the first plays on to the end with nothing gone backwards.
TEST(SaveLock, ASecondGameOnTheSameSaveLeavesItToTheFirst) {
    const fs::path dir = TempDir("two-runs");
    const fs::path save = dir / "prefs.json";
    Write(save, R"({"Level": 2, "COINS": 40})");
    fs::create_symlink("prefs.json", dir / "link.json");
    GameRun first;
    std::thread firstRun([&] { first = RunGameApart("--headless --quiet --autoplay 10 --save '" + save.string() + "'"); });
    // The first holds the lock once its process id is in the lock file.
    std::string holder;
    for (int i = 0; i < 500 && holder.empty(); ++i) {
        holder = ReadFile(dir / "prefs.json.lock");
        if (holder.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_FALSE(holder.empty()) << "the first run never took the lock";
    holder = holder.substr(0, holder.find('\n'));
    for (const char* name : {"prefs.json", "link.json"}) {
        SCOPED_TRACE(name);
        auto second = RunGameApart("--headless --quiet --autoplay 3 --save '" + (dir / name).string() + "'");
        EXPECT_EQ(second.exitCode, 2) << second.errors;
        EXPECT_EQ(second.errors, "the save '" + (dir / name).string() +
                                     "' is in use by another run of the game (process " + holder +
                                     "); a save is played by one game at a time\n");
        EXPECT_EQ(second.output, "");
    }
    firstRun.join();
    EXPECT_EQ(first.exitCode, 0) << first.output << first.errors;
    auto saved = nlohmann::json::parse(ReadFile(save));
    EXPECT_EQ(saved.value("Level", -1), 12);
    EXPECT_EQ(saved.value("COINS", -1), 40 + 10 * 20);
    fs::remove_all(dir);
}
