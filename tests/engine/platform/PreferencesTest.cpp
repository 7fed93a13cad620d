/*
 * Checks the integer key store that holds the player's progress, both in memory and as a JSON
 * file. Changes go out at once, at the end of a frame or with the next store, and the tests
 * compare the bytes on disk after each of those points, with writes on the caller and on a writer
 * thread. Further tests feed the file store damaged files, single bad values, links, directories
 * and devices, and look at what is kept, moved aside or left alone. Failures are expected to give
 * a bounded number of error lines while the values stay readable in memory. The last tests cover
 * leftover temporary files, the default path and the lock on a save.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <sys/sysmacros.h>

#include <climits>
#include <functional>
#include <iostream>
#include <map>
#include <memory>

#include <nlohmann/json.hpp>

#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/platform/FilePreferences.h"
#include "engine/platform/MemoryPreferences.h"
#include "engine/platform/PreferencesDecoder.h"
#include "engine/platform/SaveLock.h"

using namespace engine;
using hhtest::ReadBytes;
using hhtest::TempDir;
using hhtest::WriteBytes;
namespace fs = std::filesystem;

namespace {

// Throws when the file is missing or only half written, which fails the calling test; comparing
// parsed values leaves key order and spacing out of it.
nlohmann::json FileJson(const fs::path& file) { return nlohmann::json::parse(ReadBytes(file)); }

// Bare names, sorted because directory_iterator promises no order. Subfolders are listed but not
// entered.
std::vector<fs::path> DirEntries(const fs::path& dir) {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename());
    std::sort(out.begin(), out.end());
    return out;
}

// The behaviour every store shares, run against each provider.
struct StoreKind {
    // Becomes part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores, and it must be unique within the suite.
    const char* name;
    std::function<std::unique_ptr<PreferencesStore>(const TempDir&)> make;
};

// GoogleTest finds this overload by argument lookup and prints the name; without it a failure
// would show the raw bytes of the struct.
void PrintTo(const StoreKind& kind, std::ostream* os) { *os << kind.name; }

class AnyPreferences : public ::testing::TestWithParam<StoreKind> {
protected:
    // Declared before the store so that it exists when the store is made, and outlives it: a file
    // store may still write while it is being destroyed.
    TempDir dir;
    std::unique_ptr<PreferencesStore> store = GetParam().make(dir);
};

} // namespace

TEST_P(AnyPreferences, MissingKeysGiveTheDefault) {
    EXPECT_FALSE(store->HasKey("Level"));
    EXPECT_EQ(store->GetInt("Level", 7), 7);
    EXPECT_EQ(store->GetInt("Level"), 0);
    // Differs from "Level" only in case, so a store that folded case would find the key below.
    store->SetInt("level", 4);
    EXPECT_FALSE(store->HasKey("Level")) << "keys are case-sensitive";
    EXPECT_EQ(store->GetInt("Level", -1), -1);
}

TEST_P(AnyPreferences, SetOverwritesAndDeleteAllClears) {
    store->SetInt("Level", 3);
    store->SetInt("Level", 5);
    // Both ends of the int range are stored, so a store that used a narrower type or kept one of
    // them as a "missing" marker would fail here.
    store->SetInt("COINS", INT_MIN);
    store->SetInt("", INT_MAX);
    EXPECT_EQ(store->GetInt("Level", 0), 5);
    EXPECT_EQ(store->GetInt("COINS", 0), INT_MIN);
    EXPECT_EQ(store->GetInt("", 0), INT_MAX);
    store->DeleteKey("Level");
    // Deleting a key that was never set must do nothing, and must not disturb the others.
    store->DeleteKey("missing");
    EXPECT_FALSE(store->HasKey("Level"));
    EXPECT_EQ(store->GetInt("COINS", 0), INT_MIN) << "the other keys stay";
    store->DeleteAll();
    for (const char* key : {"Level", "COINS", ""}) {
        EXPECT_FALSE(store->HasKey(key));
        EXPECT_EQ(store->GetInt(key, 9), 9);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Providers, AnyPreferences,
    ::testing::Values(StoreKind{"Memory", [](const TempDir&) { return std::make_unique<MemoryPreferences>(); }},
                      StoreKind{"File",
                                [](const TempDir& d) { return std::make_unique<FilePreferences>(d / "prefs.json"); }},
                      StoreKind{"FileOnAWriterThread",
                                [](const TempDir& d) {
                                    return std::make_unique<FilePreferences>(
                                        d / "prefs.json", nullptr, FilePreferences::Writes::OnAWriterThread);
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

class FilePreferencesTest : public ::testing::Test {
protected:
    TempDir dir;
    // Only a path: nothing is created here, so each test starts without a save.
    fs::path file = dir / "prefs.json";
};

TEST_F(FilePreferencesTest, ValuesSurviveIntoTheNextInstance) {
    // Neither "a" nor "b" exists; the first store has to create both directories.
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
    // Read while the store is still open, so the value cannot have got there through the
    // destructor.
    EXPECT_EQ(FileJson(file)["Level"], 1);
    prefs.SetInt("Level", 2);
    EXPECT_EQ(FileJson(file)["Level"], 2) << "no Save() call is needed";
}

// Changes kept back: what is on disk after each step of a frame, and how many whole-file
// writes it took. The file starts as {"Level": 1, "COINS": 10} (one store).
struct KeptBackCase {
    const char* name;
    // Runs on a store whose file already holds Level 1 and COINS 10, with nothing kept back.
    std::function<void(FilePreferences&)> frame; // the changes of one frame
    const char* onDiskBeforeEndFrame;
    const char* onDiskAfterEndFrame;
    const char* onDiskAfterFlush;
    int stores; // after the flush, the first store included
};

// Takes the temporary folder and path from the fixture and adds only the parameter, which is why
// it uses WithParamInterface and not TestWithParam.
class KeptBack : public FilePreferencesTest, public ::testing::WithParamInterface<KeptBackCase> {};

TEST_P(KeptBack, ChangesGoOutTogetherWhenTheyAreDue) {
    const KeptBackCase& c = GetParam();
    FilePreferences prefs(file);
    // The setup costs two stores: SetInt writes at once, and the Flush writes the COINS change
    // that was kept back. The expected counts therefore start at 2, and a case that causes one
    // more write expects 3.
    prefs.SetInt("Level", 1);
    prefs.SetIntLater("COINS", 10, PreferencesStore::Due::NextStore);
    prefs.Flush();
    c.frame(prefs);
    EXPECT_EQ(FileJson(file), nlohmann::json::parse(c.onDiskBeforeEndFrame));
    prefs.EndFrame();
    EXPECT_EQ(FileJson(file), nlohmann::json::parse(c.onDiskAfterEndFrame));
    prefs.Flush();
    EXPECT_EQ(FileJson(file), nlohmann::json::parse(c.onDiskAfterFlush));
    EXPECT_EQ(prefs.Stores(), c.stores);
    EXPECT_FALSE(prefs.Pending());
    // A second Flush with nothing pending must not rewrite the file, so the count stays where it
    // was.
    prefs.Flush();
    EXPECT_EQ(prefs.Stores(), c.stores) << "nothing kept back, nothing written";
}

using Due = PreferencesStore::Due;
INSTANTIATE_TEST_SUITE_P(
    Table, KeptBack,
    ::testing::Values(
        KeptBackCase{"ManyChangesInAFrameAreOneStore",
                     [](FilePreferences& p) {
                         // Twenty changes, 11 to 30, reach the disk as one write of the last
                         // value: 2 stores from the setup plus 1 makes 3.
                         for (int coins = 11; coins <= 30; ++coins) p.SetIntLater("COINS", coins, Due::EndOfFrame);
                     },
                     R"({"Level": 1, "COINS": 10})", R"({"Level": 1, "COINS": 30})", R"({"Level": 1, "COINS": 30})", 3},
        KeptBackCase{"ANextStoreChangeWaitsPastTheEndOfTheFrame",
                     [](FilePreferences& p) {
                         // NextStore changes do not make EndFrame write, so the file is unchanged
                         // until the Flush. The deletion is kept back in the same way as the new
                         // value.
                         p.SetIntLater("COINS", 11, Due::NextStore);
                         p.DeleteKeyLater("Level", Due::NextStore);
                     },
                     R"({"Level": 1, "COINS": 10})", R"({"Level": 1, "COINS": 10})", R"({"COINS": 11})", 3},
        KeptBackCase{"AStoreAtOnceCarriesWhatWasKeptBack",
                     [](FilePreferences& p) {
                         // A store writes the full set of keys, so the immediate SetInt takes the
                         // waiting COINS along and leaves EndFrame and Flush nothing to do.
                         p.SetIntLater("COINS", 11, Due::NextStore);
                         p.SetInt("Level", 2);
                     },
                     R"({"Level": 2, "COINS": 11})", R"({"Level": 2, "COINS": 11})", R"({"Level": 2, "COINS": 11})", 3},
        KeptBackCase{"OneDueChangeTakesTheOthersAlong",
                     [](FilePreferences& p) {
                         // One change due at the end of the frame is enough for EndFrame to write,
                         // and the whole set then goes out, including the one that could have
                         // waited.
                         p.SetIntLater("COINS", 11, Due::NextStore);
                         p.SetIntLater("Level", 2, Due::EndOfFrame);
                     },
                     R"({"Level": 1, "COINS": 10})", R"({"Level": 2, "COINS": 11})", R"({"Level": 2, "COINS": 11})", 3},
        KeptBackCase{"AChangeToTheSameValueIsNoChange",
                     [](FilePreferences& p) {
                         // COINS is already 10 and "Missing" is not there, so neither call marks
                         // anything as pending and the count stays at the setup's 2.
                         p.SetIntLater("COINS", 10, Due::EndOfFrame);
                         p.DeleteKeyLater("Missing", Due::EndOfFrame);
                     },
                     R"({"Level": 1, "COINS": 10})", R"({"Level": 1, "COINS": 10})", R"({"Level": 1, "COINS": 10})", 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FilePreferencesTest, WhatIsKeptBackIsStoredWhenTheStoreCloses) {
    {
        FilePreferences prefs(file);
        prefs.SetIntLater("COINS", 40, PreferencesStore::Due::NextStore);
        // Nothing has forced a write yet, so the file seen after the block can only come from
        // closing the store.
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(prefs.GetInt("COINS"), 40) << "read back at once";
    }
    EXPECT_EQ(FileJson(file), nlohmann::json::parse(R"({"COINS": 40})"));
}

// On a writer thread a store returns at once; the file follows, stores handed over during a
// write become one, and Flush (or the end of the store) waits until the last is written.
TEST_F(FilePreferencesTest, OnAWriterThreadTheFileFollowsAndFlushWaitsForIt) {
    constexpr auto WRITER = FilePreferences::Writes::OnAWriterThread;
    {
        FilePreferences prefs(file, nullptr, WRITER);
        for (int level = 1; level <= 100; ++level) prefs.SetInt("Level", level);
        // Needed before the file is read: SetInt only hands the values over, and without the wait
        // the file could be absent or hold an earlier level.
        prefs.Flush();
        EXPECT_EQ(FileJson(file), nlohmann::json::parse(R"({"Level": 100})"));
        // How many of the 100 stores merge depends on thread timing, so only the limits are
        // checked: at least one write, and no more than one per call.
        EXPECT_GE(prefs.Stores(), 1);
        EXPECT_LE(prefs.Stores(), 100);
        EXPECT_EQ(DirEntries(dir.Path()), std::vector<fs::path>{"prefs.json"}) << "no temporary file left";
        // Left pending on purpose, so that closing the store has to both hand it to the writer and
        // wait for it.
        prefs.SetIntLater("COINS", 7, PreferencesStore::Due::NextStore);
    }
    EXPECT_EQ(FileJson(file), nlohmann::json::parse(R"({"Level": 100, "COINS": 7})")) << "written before the end";

    // A failure is said once, from the writer, by the time Flush returns.
    WriteBytes(dir / "blocker", "x");
    LogCapture log;
    FilePreferences blocked(dir / "blocker" / "prefs.json", nullptr, WRITER);
    for (int level = 1; level <= 3; ++level) {
        blocked.SetInt("Level", level);
        // Flushing inside the loop makes three separate failed attempts. Flushing once at the end
        // could let the three merge, and a single error line would then prove nothing.
        blocked.Flush();
    }
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("Could not store preferences in"), std::string::npos) << log.Errors()[0];
    EXPECT_EQ(blocked.GetInt("Level"), 3) << "kept in memory";
}

// The file holds what nlohmann's dump prints (indent 2, a line break at the end), whatever the keys
// hold and however big it gets, on the caller and on a writer thread alike: saves of other
// versions read it, and it is written without building a json.
TEST_F(FilePreferencesTest, TheFileIsTheTextTheDumpPrints) {
    // The steps build on one another in a single store, so the order matters: the keys of earlier
    // steps are still in the file when a later one is compared.
    const std::vector<std::pair<const char*, std::function<void(FilePreferences&)>>> steps = {
        {"first key", [](FilePreferences& p) { p.SetInt("Level", 3); }},
        {"negative and extreme values", [](FilePreferences& p) {
             p.SetIntLater("COINS", INT_MIN, PreferencesStore::Due::NextStore);
             p.SetInt("max", INT_MAX);
         }},
        {"escaped key", [](FilePreferences& p) { p.SetInt("say \"hi\"\\\n\t\x01", -1); }},
        {"key outside ASCII", [](FilePreferences& p) { p.SetInt("caf\xc3\xa9", 5); }},
        {"bigger than the room kept", [](FilePreferences& p) {
             // The 300 keys are kept back and go out with the SetInt after them, so the text grows
             // in one write instead of a little at a time.
             for (int i = 0; i < 300; ++i) p.SetIntLater("key number " + std::to_string(i), i, PreferencesStore::Due::NextStore);
             p.SetInt("Level", 4);
         }},
        {"a key deleted", [](FilePreferences& p) { p.DeleteKey("Level"); }},
        {"all deleted", [](FilePreferences& p) { p.DeleteAll(); }},
    };
    for (auto writes : {FilePreferences::Writes::OnTheCaller, FilePreferences::Writes::OnAWriterThread}) {
        // The second round must start from no file; otherwise it would load what the first one
        // left.
        fs::remove(file);
        FilePreferences prefs(file, nullptr, writes);
        for (const auto& [name, change] : steps) {
            change(prefs);
            prefs.Flush();
            // Values() gives the keys sorted, as the dump prints them, so whole files can be
            // compared byte for byte, including the closing line break.
            EXPECT_EQ(ReadBytes(file), nlohmann::json(prefs.Values()).dump(2) + "\n")
                << name << (writes == FilePreferences::Writes::OnTheCaller ? " on the caller" : " on a writer");
        }
        // With no keys left the dump prints {} on one line, without the indentation it uses for a
        // filled object.
        EXPECT_EQ(ReadBytes(file), "{}\n");
    }
}

// Keys set, deleted and set again in every order (a deleted key's entry is kept for the next new
// key): the store holds what a plain map of the same changes holds, and so does its file.
TEST_F(FilePreferencesTest, KeysDeletedAndSetAgainHoldWhatWasSet) {
    std::map<std::string, int> model;
    {
        FilePreferences prefs(file);
        // A fixed start value makes each run perform the same changes, so a failing step number
        // can be reproduced.
        unsigned state = 12345;
        for (int step = 0; step < 400; ++step) {
            // Unsigned arithmetic wraps modulo 2^32 by definition, so the sequence is the same
            // wherever unsigned has 32 bits. The first state is 3554416254, which gives "key 0",
            // value 438 and operation 1: a delayed delete of a key that is not there yet.
            state = state * 1103515245u + 12345u;
            // Only 14 names for 400 steps, so the same keys keep being deleted and set again.
            const std::string key = "key " + std::to_string((state >> 16) % 14);
            const int value = static_cast<int>((state >> 8) % 1000);
            // Remainders 3 and 4 both end in the default branch, so an immediate SetInt takes two
            // of the five outcomes. Each branch applies the same change to the model.
            switch ((state >> 24) % 5) {
            case 0: prefs.DeleteKey(key); model.erase(key); break;
            case 1: prefs.DeleteKeyLater(key, PreferencesStore::Due::EndOfFrame); model.erase(key); break;
            case 2: prefs.SetIntLater(key, value, PreferencesStore::Due::NextStore); model[key] = value; break;
            default: prefs.SetInt(key, value); model[key] = value; break;
            }
            // Values() must show changes that are still kept back, so it is compared after each
            // step and not only after a store.
            ASSERT_EQ(prefs.Values(), model) << "step " << step;
            if (step % 50 == 0) prefs.EndFrame();
        }
    }
    // A fresh store reads the file after the first one has closed, which checks the bytes on disk
    // and not the memory they came from.
    EXPECT_EQ(FilePreferences(file).Values(), model);
}

TEST_F(FilePreferencesTest, DeleteAllPersists) {
    {
        FilePreferences prefs(file);
        prefs.SetInt("Level", 3);
        prefs.DeleteAll();
    }
    // Deleting everything leaves a file with an empty object; the file itself is not removed.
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
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // The garbage is built with an explicit length of 14 because it begins with a NUL, which would
    // end a C string at once. Byte positions in the reasons count from 1: the truncated text has
    // 17 bytes, so its error is at 18, one past the end. A bare 1e400 is reported as a number and
    // not as a parse error, although it does not fit a double.
    const Case cases[] = {
        {"garbage", std::string("\x00\x01 not json {{", 14), "is not JSON (parse error at byte 1)"},
        {"array", "[1, 2, 3]", "holds a JSON array, not an object of keys to ints"},
        {"null", "null", "holds a JSON null, not an object of keys to ints"},
        {"number too large for any reader", "1e400", "holds a JSON number, not an object of keys to ints"},
        {"bad value and then not JSON", R"({"COINS": 1e400, "Level": })", "is not JSON (parse error at byte 27)"},
        {"above the size limit", "{\"pad\": \"" + std::string(PreferencesDecoder::MAX_FILE_BYTES, 'x') + "\"}",
         "is larger than the 1 MB a preferences file may hold"},
        {"truncated", R"({"Level": 3, "COI)", "is not JSON (parse error at byte 18)"},
        {"empty", "", "is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the folder between cases, so a file moved aside by the previous one cannot be
        // mistaken for this one's.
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
        // Stops here if nothing was moved, because the checks below search for this name in the
        // log and read the file.
        ASSERT_FALSE(aside.empty());
        EXPECT_NE(line.find("moved it to '" + aside.string() + "'"), std::string::npos) << line;
        EXPECT_EQ(aside.string().rfind(f.string() + ".corrupt-", 0), 0u) << aside;
        EXPECT_EQ(ReadBytes(aside), c.bytes) << "the original bytes are kept as they were";
        EXPECT_FALSE(fs::exists(f));
        EXPECT_TRUE(prefs.Values().empty());

        // The damaged file is out of the way, so the next store creates a new one at the old path
        // without touching the copy moved aside and without a second error.
        prefs.SetInt("Level", 1);
        EXPECT_EQ(FileJson(f), nlohmann::json::parse(R"({"Level": 1})"));
        EXPECT_EQ(ReadBytes(aside), c.bytes);
        EXPECT_EQ(log.Errors().size(), 1u);
        EXPECT_EQ(FilePreferences(f).GetInt("Level", 0), 1);
    }
}

// A value the game cannot read as an int costs that key only: the rest of the file is kept and
// the file stays where it is. Numbers too large for a double (1e400) stop any JSON parser, so
// they are the case that used to abort the game on every start.
TEST_F(FilePreferencesTest, AValueThatIsNotAnIntIsOneBadKeyAndTheOtherKeysAreKept) {
    struct Case {
        std::string value;
        const char* reason;
    };
    // The values lie around the edges of what counts as an int: -2147483649 is one below the
    // smallest 32-bit int, and 1.0 is refused because it is written as a decimal. The object
    // repeats the key "Level" inside itself, which must not replace the outer 3. The 100000 nested
    // brackets would exhaust the stack of a reader that recursed once per level.
    const Case cases[] = {
        {"1e400", "key \"Stars\" holds 1e400, a number outside the int range"},
        {"-1E+400", "key \"Stars\" holds -1E+400, a number outside the int range"},
        {"3000000000", "key \"Stars\" holds 3000000000, outside the int range"},
        {"-2147483649", "key \"Stars\" holds -2147483649, outside the int range"},
        {"99999999999999999999999", "key \"Stars\" holds 99999999999999999999999 (a number), not an int"},
        {"2.5", "key \"Stars\" holds 2.5 (a number), not an int"},
        {"1.0", "key \"Stars\" holds 1.0 (a number), not an int"},
        {"\"3\"", "key \"Stars\" holds \"3\" (a string), not an int"},
        {"null", "key \"Stars\" holds null (a null), not an int"},
        {"true", "key \"Stars\" holds true (a boolean), not an int"},
        {"[1]", "key \"Stars\" holds an array, not an int"},
        {"{\"Level\": 9}", "key \"Stars\" holds an object, not an int"},
        {std::string(100000, '[') + std::string(100000, ']'), "key \"Stars\" holds an array, not an int"},
    };
    for (const Case& c : cases) {
        // Cut to 40 characters, because the nested array is 200000 characters long.
        SCOPED_TRACE(c.value.substr(0, 40));
        // The bad value sits between two good keys, so the test shows that reading goes on after
        // it and does not merely keep what came before.
        std::string text = std::string(R"({"Level": 3, "Stars": )") + c.value + R"(, "COINS": -5})";
        WriteBytes(file, text);
        LogCapture log;
        FilePreferences prefs(file);
        EXPECT_EQ(prefs.Values(), (std::map<std::string, int>{{"Level", 3}, {"COINS", -5}}));
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_EQ(log.Errors()[0],
                  "Preferences file '" + file.string() + "': " + c.reason + "; left that key out and kept the others");
        EXPECT_TRUE(prefs.MovedAside().empty());
        EXPECT_EQ(ReadBytes(file), text) << "the file is only rewritten by the next store";
        // The next store writes only the keys that were kept, so "Stars" disappears from the file
        // at this point and not earlier.
        prefs.SetInt("Level", 4);
        EXPECT_EQ(FileJson(file), nlohmann::json::parse(R"({"Level": 4, "COINS": -5})"));
    }
}

TEST_F(FilePreferencesTest, ManyBadKeysAreReportedInAFewLines) {
    std::string text = "{";
    for (int i = 0; i < 1000; ++i) text += "\"k" + std::to_string(i) + "\": 1e999, ";
    text += "\"Level\": 2}";
    WriteBytes(file, text);
    LogCapture log;
    FilePreferences prefs(file);
    EXPECT_EQ(prefs.GetInt("Level", 0), 2);
    EXPECT_EQ(prefs.Values().size(), 1u);
    // Five keys get a line of their own and a sixth line sums up the rest: 1000 - 5 = 995.
    ASSERT_EQ(log.Errors().size(), 6u);
    EXPECT_TRUE(log.HasErrorContaining("key \"k0\" holds 1e999"));
    EXPECT_TRUE(log.HasErrorContaining("995 more keys hold values that are not ints"));
}

TEST_F(FilePreferencesTest, AFileAtTheSizeLimitIsStillRead) {
    std::string text = R"({"Level": 6, "pad": 0})";
    // The spaces go in front of the closing brace, where JSON ignores them. The text is 22 bytes
    // long, so MAX_FILE_BYTES - 22 of them bring it to exactly the limit.
    text.insert(text.size() - 1, PreferencesDecoder::MAX_FILE_BYTES - text.size(), ' ');
    ASSERT_EQ(text.size(), PreferencesDecoder::MAX_FILE_BYTES);
    WriteBytes(file, text);
    LogCapture log;
    FilePreferences prefs(file);
    EXPECT_EQ(prefs.GetInt("Level", 0), 6);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(FilePreferencesTest, MovedAsideFilesNeverOverwriteEachOther) {
    // Three corrupt files within the same second get three different names.
    std::vector<fs::path> asides;
    // Each round opens a store, which moves the bad file aside, and closes it without a change, so
    // the path is free again for the next one.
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

// Only a regular file is read, stored over or moved aside. Anything else at the save's path
// belongs to someone else: one error line, nothing there renamed or changed, and the run keeps
// its changes in memory.
TEST_F(FilePreferencesTest, WhatIsNotARegularFileIsLeftAsItIs) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* says;
    };
    // Opening a FIFO for reading normally blocks until someone writes to it, so the kind of file
    // has to be found out before the open, or this test would hang. In the last case two links
    // point at each other, prefs.json to prefs.json.b and back.
    const Case cases[] = {
        {"directory", [](const fs::path& p) { fs::create_directories(p / "inside"); }, "is a directory"},
        {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "is a FIFO"},
        // A copy of /dev/null, made here; the test runs as root in CI, and is skipped without the right.
        {"device", [](const fs::path& p) { ::mknod(p.c_str(), S_IFCHR | 0666, ::makedev(1, 3)); }, "is a device"},
        {"link to a directory",
         [](const fs::path& p) {
             fs::create_directories(p.parent_path() / "real");
             fs::create_symlink("real", p);
         },
         "is a directory"},
        {"links round in a circle",
         [](const fs::path& p) {
             fs::create_symlink(p.filename().string() + ".b", p);
             fs::create_symlink(p.filename(), fs::path(p.string() + ".b"));
         },
         "is a link that leads round in a circle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path case_dir = dir / c.name;
        fs::create_directories(case_dir);
        fs::path f = case_dir / "prefs.json";
        c.make(f);
        // symlink_status looks at the link itself. Plain exists would follow it, and could not
        // tell a circle of links from a path where nothing was made.
        if (!fs::exists(fs::symlink_status(f))) {
            std::cout << "skipped " << c.name << ": cannot be made here\n";
            continue;
        }
        auto before = DirEntries(case_dir);
        LogCapture log;
        {
            // An immediate change and one written at the end of the frame are both tried, and the
            // block ends before the checks so that closing the store is covered as well.
            FilePreferences prefs(f);
            prefs.SetInt("Level", 2);
            prefs.SetIntLater("COINS", 5, PreferencesStore::Due::EndOfFrame);
            prefs.EndFrame();
            EXPECT_EQ(prefs.GetInt("Level"), 2) << "kept in memory";
            // Counts completed writes, so it stays at 0 although values were set and a frame was
            // ended.
            EXPECT_EQ(prefs.Stores(), 0);
        }
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_EQ(log.Errors()[0], "Preferences file '" + f.string() + "' " + c.says +
                                       "; left it untouched, started with no preferences and will not store any "
                                       "this run");
        EXPECT_EQ(DirEntries(case_dir), before) << "nothing renamed, nothing added";
    }
}

// A save that is a link is read and stored through it: the link stays, its target is replaced
// whole, and a link to nothing yet makes its target at the first store.
TEST_F(FilePreferencesTest, ALinkedSaveIsStoredThroughTheLink) {
    fs::create_directories(dir / "kept");
    WriteBytes(dir / "kept" / "prefs.json", R"({"Level": 4})");
    // The link's text is relative and resolves against the folder the link is in, not the working
    // directory.
    fs::create_symlink("kept/prefs.json", dir / "linked.json");
    fs::create_symlink("kept/new.json", dir / "dangling.json");
    {
        FilePreferences linked(dir / "linked.json");
        EXPECT_EQ(linked.GetInt("Level"), 4);
        linked.SetInt("Level", 5);
        FilePreferences dangling(dir / "dangling.json");
        dangling.SetInt("COINS", 20);
    }
    EXPECT_TRUE(fs::is_symlink(dir / "linked.json"));
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.json"));
    EXPECT_EQ(FileJson(dir / "kept" / "prefs.json"), nlohmann::json::parse(R"({"Level": 5})"));
    EXPECT_EQ(FileJson(dir / "kept" / "new.json"), nlohmann::json::parse(R"({"COINS": 20})"));
    // Both targets were written in their own folder, and the temporary files used for that were
    // made and cleared away there.
    EXPECT_EQ(DirEntries(dir / "kept"), (std::vector<fs::path>{"new.json", "prefs.json"})) << "no temporary left";

    // A corrupt target is moved aside beside itself; the link then leads to the next store.
    WriteBytes(dir / "kept" / "prefs.json", "not json");
    LogCapture log;
    FilePreferences again(dir / "linked.json");
    // The copy lands in "kept", next to the real file, and not beside the link. The link then
    // points at nothing until the next store creates its target again.
    EXPECT_EQ(again.MovedAside().parent_path(), dir / "kept");
    again.SetInt("Level", 1);
    EXPECT_EQ(FileJson(dir / "linked.json"), nlohmann::json::parse(R"({"Level": 1})"));
    EXPECT_TRUE(fs::is_symlink(dir / "linked.json"));
}

TEST_F(FilePreferencesTest, StoreFailureIsOneLineAndKeepsTheValue) {
    // A regular file where the directory should be: nothing can be created under it.
    WriteBytes(dir / "blocker", "x");
    struct Case {
        const char* name;
        fs::path file;
        const char* reason;
    };
    // The two cases fail at different steps: the first cannot create the directory, and the second
    // has a directory but cannot create a file in /proc. Its reason names a ".tmp." file because a
    // store writes there before it replaces the save.
    const Case cases[] = {
        {"parent is a file", dir / "blocker" / "prefs.json", "cannot create directory"},
        {"read-only filesystem", "/proc/self/hoophop-prefs.json", "cannot create '/proc/self/hoophop-prefs.json.tmp."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        FilePreferences prefs(c.file);
        // Four changes in a row, each of which tries to store and fails. Only the first failure is
        // logged, and memory follows all of them: Level is gone and COINS is 5.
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

    // With the blocking file gone, the next store can create the directory and succeeds.
    fs::remove(blocker);
    prefs.SetInt("Stars", 1);
    EXPECT_EQ(FileJson(f), nlohmann::json::parse(R"({"Level": 4, "COINS": 9, "Stars": 1})"))
        << "values kept through the failure reach the disk with the next store";

    fs::remove_all(blocker);
    WriteBytes(blocker, "x");
    // The successful store in between ended the first run of failures, so this one is news again
    // and gets its own line, the second in total.
    prefs.SetInt("Stars", 2);
    EXPECT_EQ(log.Errors().size(), 2u);
}

TEST(FilePreferencesPinned, CorruptFileThatCannotBeMovedIsLeftAloneAndNeverStoredOver) {
    // /proc/version reads as text that is not JSON, and nothing in /proc can be renamed, even by
    // root: the store must say so in its one line, keep the file and stay in memory.
    fs::path f = "/proc/version";
    // Kept for the comparison at the end, which shows that neither the failed move nor the later
    // SetInt changed the file.
    std::string before = ReadBytes(f);
    LogCapture log;
    FilePreferences prefs(f);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("Preferences file '/proc/version' is not JSON"), std::string::npos)
        << log.Errors()[0];
    EXPECT_NE(log.Errors()[0].find("could not be moved aside"), std::string::npos) << log.Errors()[0];
    EXPECT_TRUE(prefs.MovedAside().empty());
    // The unreadable file is still at the path, so storing would replace content that was never
    // saved elsewhere. The value therefore lives in memory only, and no further error is logged.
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
    dead += ".tmp.999999999"; // above any pid_max
    fs::path alive = file;
    // The parent of the test process is a different process that is running, so its number stands
    // for another game in the middle of a store.
    alive += ".tmp." + std::to_string(::getppid());
    fs::path unrelated = file;
    // No process number can be read from this suffix, so the file may belong to something else and
    // must stay.
    unrelated += ".tmp.notapid";
    for (auto& p : {dead, alive, unrelated}) WriteBytes(p, "{");

    // Opening the store does the clearing; no change or flush is needed for it.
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
    // The XDG rules ask for an absolute path, so a relative one is ignored just like an unset
    // variable, and the folder under HOME is used.
    for (const char* xdg : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
        ScopedEnv env("XDG_DATA_HOME", xdg);
        EXPECT_EQ(FilePreferences::DefaultPath(), fs::path("/home/player/.local/share/hoophop/prefs.json"))
            << (xdg ? xdg : "(unset)");
    }
}

TEST_F(FilePreferencesTest, ASaveIsLockedByOneHolderAtATimeThroughAnyLink) {
    fs::create_symlink("prefs.json", dir / "link.json");
    fs::path target;
    // CheckPath answers with a problem text, blank when there is none, and writes the path behind
    // the link to `target`. The save itself was never created, so a link whose target does not
    // exist yet is accepted.
    ASSERT_EQ(FilePreferences::CheckPath(dir / "link.json", &target), "");
    EXPECT_EQ(target, dir / "prefs.json");
    {
        SaveLock first;
        ASSERT_EQ(first.Acquire(file), "");
        // Tried from the same process on purpose: the lock belongs to the SaveLock object, so a
        // second one is refused even here, and the message names this very process.
        SaveLock second;
        EXPECT_EQ(second.Acquire(target), "is in use by another run of the game (process " +
                                              std::to_string(::getpid()) + ")");
        EXPECT_FALSE(second.Held());
    }
    // Acquired after the block has destroyed `first`, which is what gives the lock back; there is
    // no explicit release.
    SaveLock after;
    EXPECT_EQ(after.Acquire(file), "") << "free again once the holder is gone";
    // A link planted at the lock's name is never followed.
    SaveLock planted;
    // The lock file is the save's name with ".lock" added. Following this link would open and lock
    // a file outside the folder, so Acquire has to answer with an error.
    fs::create_symlink("/etc/passwd", dir / "other.json.lock");
    EXPECT_NE(planted.Acquire(dir / "other.json"), "");
}
