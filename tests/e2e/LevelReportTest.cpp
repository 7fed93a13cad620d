// The level report plays every level of the order of play with the bot, and the stakes a level
// has: a chaser that reaches the player ends it on the fail screen.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/support/RunGame.h"

using namespace hoophop::test;
namespace fs = std::filesystem;

namespace {
size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}
} // namespace

TEST(LevelReport, EveryLevelOfTheOrderOfPlayIsWonOneLineEach) {
    auto run = RunGameApart("--level-report");
    ASSERT_EQ(run.exitCode, 0) << run.output << run.errors;
    const char* ids[] = {"meadow", "canyon",   "skyline", "dunes",   "glacier",   "orchard",
                         "gorge",  "rooftops", "oasis",   "icefall", "highlands", "summit"};
    for (int level = 1; level <= 12; ++level) {
        std::string head = "level " + std::to_string(level) + " (" + ids[level - 1] + "): won in ";
        size_t at = run.output.find(head);
        ASSERT_NE(at, std::string::npos) << head << "\n" << run.output;
        std::string line = run.output.substr(at, run.output.find('\n', at) - at);
        // Decoys stand beside the real hoops from the third level on, and the bot never taps one.
        if (level >= 3) {
            EXPECT_EQ(line.find(" 0 decoys avoided"), std::string::npos) << line;
        }
        EXPECT_EQ(Count(run.errors, "[" + std::to_string(level) + "/12] playing level "), 1u) << run.errors;
    }
    EXPECT_NE(run.output.find("level report: 12 of 12 levels won"), std::string::npos) << run.output;
}

TEST(LevelReport, ALevelNotWonWithinTheFrameLimitFailsTheReport) {
    auto run = RunGameApart("--level-report --level 2 --frames 300");
    EXPECT_EQ(run.exitCode, 3) << run.output << run.errors;
    EXPECT_NE(run.output.find("level 2 (canyon): not won within 300 frames"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("level report: 0 of 1 levels won"), std::string::npos) << run.output;
    EXPECT_EQ(RunGameApart("--level-report --level 13").exitCode, 64);
}

// Started and left alone on the first platform of gorge, the player is reached by its chaser:
// the fail screen, the analytics fail event, and the counter and the coins as they were.
TEST(LevelStakes, AChaserThatReachesThePlayerEndsTheLevel) {
    auto dir = TempDir("stakes");
    auto save = dir / "s.json", events = dir / "e.jsonl", input = dir / "in.jsonl";
    std::ofstream(save) << "{\"COINS\": 5, \"Level\": 6}\n";
    std::ofstream(input) << "{\"frame\": 10, \"type\": \"pointer_down\", \"x\": 40, \"y\": 40}\n"
                            "{\"frame\": 11, \"type\": \"pointer_up\", \"x\": 40, \"y\": 40}\n";
    auto run = RunGame("--headless --frames 600 --input '" + input.string() + "' --save '" + save.string() +
                       "' --events '" + events.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("START FOLLOWING Detector"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("on FailedScreen"), std::string::npos) << run.output;
    auto stored = nlohmann::json::parse(std::ifstream(save));
    EXPECT_EQ(stored["Level"], 6);
    EXPECT_EQ(stored["COINS"], 5);
    int fails = 0;
    std::ifstream in(events);
    for (std::string line; std::getline(in, line);) {
        auto e = nlohmann::json::parse(line);
        if (e["sdk"] == "analytics" && e.value("status", "") == "fail") ++fails;
    }
    EXPECT_EQ(fails, 1);
    fs::remove_all(dir);
}
