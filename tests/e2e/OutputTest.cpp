#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/core/SceneObject.h"
#include "tests/support/RunGame.h"
#include "tests/support/ShippedLevels.h"

using namespace hoophop::test;
namespace fs = std::filesystem;

namespace {
bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
// The report line of the first level of the order of play, won.
std::string FirstLevelWon() { return "level 1 (" + ShippedLevels().Id(0) + "): won"; }

// The environment of a machine without a display whose player has a save of their own.
struct PlayerMachine {
    fs::path dir = TempDir("output");
    fs::path save = dir / "data" / "hoophop" / "prefs.json";
    std::string env;
    PlayerMachine() {
        fs::create_directories(save.parent_path());
        std::ofstream(save) << "{\"COINS\": 7, \"Level\": 4}\n";
        env = "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_DATA_HOME='" + (dir / "data").string() +
              "' XDG_STATE_HOME='" + (dir / "state").string() + "'";
    }
    ~PlayerMachine() { fs::remove_all(dir); }
};
} // namespace

TEST(Output, TheHeadlessDemoLeavesThePlayersSaveAsItWas) {
    PlayerMachine machine;
    std::string before = ReadFile(machine.save);
    auto run = RunGameApart("", machine.env); // what the README's first command runs without a display
    ASSERT_EQ(run.exitCode, 0) << run.output << run.errors;
    EXPECT_TRUE(Has(run.output, "autoplay: won 3 of 3 levels")) << run.output;
    // The demo starts from level 1 on its own save, not from the player's level 5.
    EXPECT_TRUE(Has(run.output, FirstLevelWon())) << run.output;
    EXPECT_EQ(ReadFile(machine.save), before);
    // Nothing new beside the save either (the event log goes with the throwaway save).
    EXPECT_EQ(std::distance(fs::directory_iterator(machine.save.parent_path()), fs::directory_iterator()), 1);
}

TEST(Output, DiagnosticsGoToStandardErrorAndQuietSilencesThem) {
    PlayerMachine machine;
    auto run = RunGameApart("--headless --autoplay 1", machine.env);
    ASSERT_EQ(run.exitCode, 0) << run.output << run.errors;
    // Standard output is the report alone; the game's own diagnostic lines are on standard error.
    EXPECT_EQ(run.output.find("OnBASKET"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("stopped after"), std::string::npos) << run.output;
    EXPECT_TRUE(Has(run.output, FirstLevelWon())) << run.output;
    EXPECT_TRUE(Has(run.errors, "OnBASKET")) << run.errors;
    EXPECT_TRUE(Has(run.errors, "stopped after")) << run.errors;

    auto quiet = RunGameApart("--headless --autoplay 1 --quiet", machine.env);
    ASSERT_EQ(quiet.exitCode, 0) << quiet.output << quiet.errors;
    EXPECT_EQ(quiet.errors, "");
    EXPECT_EQ(quiet.output, run.output);
    // A headless run writes no log file: its standard error is the place.
    EXPECT_FALSE(fs::exists(machine.dir / "state"));
}

TEST(Output, QuietKeepsErrors) {
    PlayerMachine machine;
    auto run =
        RunGameApart("--headless --quiet --input '" + (machine.dir / "missing.jsonl").string() + "'", machine.env);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(Has(run.errors, "missing.jsonl")) << run.errors;
}

TEST(Output, AWindowStartedWithoutAReaderWritesItsLinesToTheStateFolder) {
    PlayerMachine machine;
    // As a desktop launcher starts it: standard error goes nowhere.
    std::string command = "env XDG_STATE_HOME='" + (machine.dir / "state").string() + "' XDG_DATA_HOME='" +
                          (machine.dir / "data").string() + "' SDL_VIDEODRIVER=offscreen XDG_RUNTIME_DIR='" +
                          machine.dir.string() + "' '" + HOOPHOP_BIN + "' --frames 5 >/dev/null 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string log = ReadFile(machine.dir / "state" / "hoophop" / "hoophop.log");
    EXPECT_TRUE(Has(log, "stopped after 5 frames")) << log;
}
