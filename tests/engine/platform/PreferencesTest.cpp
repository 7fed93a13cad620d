#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>

#include <nlohmann/json.hpp>

#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/platform/FilePreferences.h"
#include "engine/platform/MemoryPreferences.h"

using namespace engine;
using hhtest::ReadBytes;
using hhtest::TempDir;
using hhtest::WriteBytes;
namespace fs = std::filesystem;

namespace {

nlohmann::json FileJson(const fs::path& file) { return nlohmann::json::parse(ReadBytes(file)); }

std::vector<fs::path> DirEntries(const fs::path& dir) {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename());
    std::sort(out.begin(), out.end());
    return out;
}

// The behaviour every store shares, run against each provider.
struct StoreKind {
    const char* name;
    std::function<std::unique_ptr<PreferencesStore>(const TempDir&)> make;
};

void PrintTo(const StoreKind& kind, std::ostream* os) { *os << kind.name; }

class AnyPreferences : public ::testing::TestWithParam<StoreKind> {
protected:
    TempDir dir;
    std::unique_ptr<PreferencesStore> store = GetParam().make(dir);
};

} // namespace

TEST_P(AnyPreferences, MissingKeysGiveTheDefault) {
    EXPECT_FALSE(store->HasKey("Level"));
    EXPECT_EQ(store->GetInt("Level", 7), 7);
    EXPECT_EQ(store->GetInt("Level"), 0);
    store->SetInt("level", 4);
    EXPECT_FALSE(store->HasKey("Level")) << "keys are case-sensitive";
    EXPECT_EQ(store->GetInt("Level", -1), -1);
}

TEST_P(AnyPreferences, SetOverwritesAndDeleteAllClears) {
    store->SetInt("Level", 3);
    store->SetInt("Level", 5);
    store->SetInt("COINS", INT_MIN);
    store->SetInt("", INT_MAX);
    EXPECT_EQ(store->GetInt("Level", 0), 5);
    EXPECT_EQ(store->GetInt("COINS", 0), INT_MIN);
    EXPECT_EQ(store->GetInt("", 0), INT_MAX);
    store->DeleteAll();
    for (const char* key : {"Level", "COINS", ""}) {
        EXPECT_FALSE(store->HasKey(key));
        EXPECT_EQ(store->GetInt(key, 9), 9);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Providers, AnyPreferences,
    ::testing::Values(StoreKind{"Memory", [](const TempDir&) { return std::make_unique<MemoryPreferences>(); }},
                      StoreKind{"File", [](const TempDir& d) { return std::make_unique<FilePreferences>(d / "prefs.json"); }}),
    [](const auto& info) { return std::string(info.param.name); });

class FilePreferencesTest : public ::testing::Test {
protected:
    TempDir dir;
    fs::path file = dir / "prefs.json";
};

TEST_F(FilePreferencesTest, ValuesSurviveIntoTheNextInstance) {
    fs::path nested = dir / "a" / "b" / "prefs.json";
    LogCapture log;
    {
        FilePreferences first(nested);
        first.SetInt("Level", 3);
        first.SetInt("COINS", 60);
        first.SetInt("Negative", -12);
    }
    FilePreferences second(nested);
    EXPECT_EQ(second.GetInt("Level", 0), 3);
    EXPECT_EQ(second.GetInt("COINS", 0), 60);
    EXPECT_EQ(second.GetInt("Negative", 0), -12);
    EXPECT_TRUE(second.HasKey("COINS"));
    EXPECT_EQ(FileJson(nested), nlohmann::json::parse(R"({"Level": 3, "COINS": 60, "Negative": -12})"));
    EXPECT_EQ(DirEntries(nested.parent_path()), std::vector<fs::path>{"prefs.json"}) << "no temporary file left";
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(FilePreferencesTest, EveryChangeIsOnDiskAtOnce) {
    FilePreferences prefs(file);
    prefs.SetInt("Level", 1);
    EXPECT_EQ(FileJson(file)["Level"], 1);
    prefs.SetInt("Level", 2);
    EXPECT_EQ(FileJson(file)["Level"], 2) << "no Save() call is needed";
}

TEST_F(FilePreferencesTest, DeleteAllPersists) {
    {
        FilePreferences prefs(file);
        prefs.SetInt("Level", 3);
        prefs.DeleteAll();
    }
    EXPECT_EQ(FileJson(file), nlohmann::json::object());
    FilePreferences again(file);
    EXPECT_FALSE(again.HasKey("Level"));
    EXPECT_TRUE(again.Values().empty());
}

TEST_F(FilePreferencesTest, AbsentFileIsAFirstRunNotAnError) {
    LogCapture log;
    FilePreferences prefs(file);
    EXPECT_TRUE(prefs.Values().empty());
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_FALSE(fs::exists(file)) << "nothing is written until something changes";
}

TEST_F(FilePreferencesTest, CorruptFileIsMovedAsideReportedOnceAndReplaced) {
    struct Case { const char* name; std::string bytes; const char* reason; };
    const Case cases[] = {
        {"garbage", std::string("\x00\x01 not json {{", 14), "is not JSON (parse error at byte 1)"},
        {"array", "[1, 2, 3]", "holds a JSON array, not an object of keys to ints"},
        {"string value", R"({"Level": "3"})", "has key \"Level\" holding \"3\" (a string), not an int"},
        {"float value", R"({"Level": 2.5})", "has key \"Level\" holding 2.5 (a number), not an int"},
        {"too big", R"({"COINS": 3000000000})", "has key \"COINS\" holding 3000000000, outside the int range"},
        {"null", "null", "holds a JSON null, not an object of keys to ints"},
        {"truncated", R"({"Level": 3, "COI)", "is not JSON (parse error at byte 18)"},
        {"empty", "", "is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir.Path() / "case");
        fs::path f = dir / "case" / "prefs.json";
        fs::create_directories(f.parent_path());
        WriteBytes(f, c.bytes);

        LogCapture log;
        FilePreferences prefs(f);
        ASSERT_EQ(log.Errors().size(), 1u);
        const std::string& line = log.Errors()[0];
        EXPECT_EQ(line.find('\n'), std::string::npos);
        EXPECT_NE(line.find("'" + f.string() + "'"), std::string::npos) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;

        fs::path aside = prefs.MovedAside();
        ASSERT_FALSE(aside.empty());
        EXPECT_NE(line.find("moved it to '" + aside.string() + "'"), std::string::npos) << line;
        EXPECT_EQ(aside.string().rfind(f.string() + ".corrupt-", 0), 0u) << aside;
        EXPECT_EQ(ReadBytes(aside), c.bytes) << "the original bytes are kept as they were";
        EXPECT_FALSE(fs::exists(f));
        EXPECT_TRUE(prefs.Values().empty());

        prefs.SetInt("Level", 1);
        EXPECT_EQ(FileJson(f), nlohmann::json::parse(R"({"Level": 1})"));
        EXPECT_EQ(ReadBytes(aside), c.bytes);
        EXPECT_EQ(log.Errors().size(), 1u);
        EXPECT_EQ(FilePreferences(f).GetInt("Level", 0), 1);
    }
}

TEST_F(FilePreferencesTest, MovedAsideFilesNeverOverwriteEachOther) {
    // Three corrupt files within the same second get three different names.
    std::vector<fs::path> asides;
    for (std::string bytes : {"first", "second", "third"}) {
        WriteBytes(file, bytes);
        LogCapture log;
        FilePreferences prefs(file);
        asides.push_back(prefs.MovedAside());
    }
    ASSERT_EQ(asides.size(), 3u);
    EXPECT_NE(asides[0], asides[1]);
    EXPECT_NE(asides[1], asides[2]);
    EXPECT_EQ(ReadBytes(asides[0]), "first");
    EXPECT_EQ(ReadBytes(asides[1]), "second");
    EXPECT_EQ(ReadBytes(asides[2]), "third");
}

TEST_F(FilePreferencesTest, UnreadableFileIsMovedAsideToo) {
    // A directory where the file should be cannot be read (and works even for root, which
    // ignores permission bits).
    fs::create_directories(file / "inside");
    LogCapture log;
    FilePreferences prefs(file);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(log.HasErrorContaining("is a directory, not a file"));
    EXPECT_TRUE(fs::is_directory(prefs.MovedAside() / "inside"));
    prefs.SetInt("Level", 2);
    EXPECT_EQ(FilePreferences(file).GetInt("Level", 0), 2);
}

TEST_F(FilePreferencesTest, StoreFailureIsOneLineAndKeepsTheValue) {
    // A regular file where the directory should be: nothing can be created under it.
    WriteBytes(dir / "blocker", "x");
    struct Case { const char* name; fs::path file; const char* reason; };
    const Case cases[] = {
        {"parent is a file", dir / "blocker" / "prefs.json", "cannot create directory"},
        {"read-only filesystem", "/proc/self/hoophop-prefs.json", "cannot create '/proc/self/hoophop-prefs.json.tmp."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        FilePreferences prefs(c.file);
        prefs.SetInt("Level", 1);
        prefs.SetInt("Level", 2);
        prefs.DeleteAll();
        prefs.SetInt("COINS", 5);
        ASSERT_EQ(log.Errors().size(), 1u) << "one line for the run of failures";
        EXPECT_NE(log.Errors()[0].find("Could not store preferences in '" + c.file.string() + "': " + c.reason),
                  std::string::npos)
            << log.Errors()[0];
        EXPECT_EQ(prefs.GetInt("COINS", 0), 5);
        EXPECT_FALSE(prefs.HasKey("Level"));
    }
}

TEST_F(FilePreferencesTest, StoringAgainAfterAFailureCatchesUpAndReportsTheNextFailure) {
    fs::path blocker = dir / "sub";
    WriteBytes(blocker, "x");
    fs::path f = blocker / "prefs.json";
    LogCapture log;
    FilePreferences prefs(f);
    prefs.SetInt("Level", 4);
    prefs.SetInt("COINS", 9);
    ASSERT_EQ(log.Errors().size(), 1u);

    fs::remove(blocker);
    prefs.SetInt("Stars", 1);
    EXPECT_EQ(FileJson(f), nlohmann::json::parse(R"({"Level": 4, "COINS": 9, "Stars": 1})"))
        << "values kept through the failure reach the disk with the next store";

    fs::remove_all(blocker);
    WriteBytes(blocker, "x");
    prefs.SetInt("Stars", 2);
    EXPECT_EQ(log.Errors().size(), 2u);
}

TEST(FilePreferencesPinned, CorruptFileThatCannotBeMovedIsLeftAloneAndNeverStoredOver) {
    // /proc/version reads as text that is not JSON, and nothing in /proc can be renamed, even by
    // root: the store must say so in its one line, keep the file and stay in memory.
    fs::path f = "/proc/version";
    std::string before = ReadBytes(f);
    LogCapture log;
    FilePreferences prefs(f);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("Preferences file '/proc/version' is not JSON"), std::string::npos) << log.Errors()[0];
    EXPECT_NE(log.Errors()[0].find("could not be moved aside"), std::string::npos) << log.Errors()[0];
    EXPECT_TRUE(prefs.MovedAside().empty());
    prefs.SetInt("Level", 3);
    EXPECT_EQ(prefs.GetInt("Level", 0), 3);
    EXPECT_EQ(log.Errors().size(), 1u) << "the first line already said nothing is stored this run";
    EXPECT_EQ(ReadBytes(f), before);
}

TEST_F(FilePreferencesTest, TemporaryFilesOfDeadProcessesAreCleared) {
    {
        FilePreferences prefs(file);
        prefs.SetInt("Level", 8);
    }
    fs::path dead = file;
    dead += ".tmp.999999999";  // above any pid_max
    fs::path alive = file;
    alive += ".tmp." + std::to_string(::getppid());
    fs::path unrelated = file;
    unrelated += ".tmp.notapid";
    for (auto& p : {dead, alive, unrelated}) WriteBytes(p, "{");

    FilePreferences prefs(file);
    EXPECT_EQ(prefs.GetInt("Level", 0), 8);
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(alive)) << "another running process may be storing";
    EXPECT_TRUE(fs::exists(unrelated));
}

TEST(FilePreferencesPath, FollowsTheXdgDataDirectory) {
    using hhtest::ScopedEnv;
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/data/me");
        EXPECT_EQ(FilePreferences::DefaultPath(), fs::path("/data/me/hoophop/prefs.json"));
    }
    ScopedEnv home("HOME", "/home/player");
    for (const char* xdg : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
        ScopedEnv env("XDG_DATA_HOME", xdg);
        EXPECT_EQ(FilePreferences::DefaultPath(), fs::path("/home/player/.local/share/hoophop/prefs.json"))
            << (xdg ? xdg : "(unset)");
    }
}
