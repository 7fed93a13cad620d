// The level report plays every level of the order of play with the bot, and the stakes a level
// has: a chaser that reaches the player ends it on the fail screen. The levels, their number and
// their order are read from data/, so a designer may change them without touching this file.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "game/combat/Enemy.h"
#include "game/combat/LoseHoop.h"
#include "game/combat/Player.h"
#include "tests/support/RunGame.h"
#include "tests/support/ShippedLevels.h"

using namespace hoophop;
using namespace hoophop::test;
namespace fs = std::filesystem;

namespace {
size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}
// The level whose first platform has the chaser nearest to where the player lands on it.
std::optional<size_t> LevelOpeningWithTheNearestChaser(const ShippedLevels& levels) {
    std::optional<size_t> best;
    float nearest = INFINITY;
    for (size_t level = 0; level < levels.Count(); ++level) {
        const auto& platforms = levels.At(level).Platforms;
        if (platforms.empty() || !platforms[0] || platforms[0]->Waypoints().empty()) continue;
        glm::vec3 landing = platforms[0]->Waypoints()[0]->GetTransform().Position();
        for (Enemy* enemy : platforms[0]->Object().GetComponentsInChildren<Enemy>(true)) {
            float d = glm::distance(enemy->MovingRoot().GetTransform().Position(), landing);
            if (enemy->Follows() && d < nearest) nearest = d, best = level;
        }
    }
    return best;
}
} // namespace

TEST(LevelReport, EveryLevelOfTheOrderOfPlayIsWonOneLineEach) {
    ShippedLevels levels;
    const std::string n = std::to_string(levels.Count());
    auto run = RunGameApart("--level-report");
    ASSERT_EQ(run.exitCode, 0) << run.output << run.errors;
    for (size_t i = 0; i < levels.Count(); ++i) {
        const std::string level = std::to_string(i + 1);
        std::string head = "level " + level + " (" + levels.Id(i) + "): won in ";
        size_t at = run.output.find(head);
        ASSERT_NE(at, std::string::npos) << head << "\n" << run.output;
        std::string line = run.output.substr(at, run.output.find('\n', at) - at);
        // Where decoys stand beside the real hoops, the bot never taps one.
        if (levels.HasPlatform(i, Carries<LoseHoop>)) {
            EXPECT_EQ(line.find(" 0 decoys avoided"), std::string::npos) << line;
        }
        EXPECT_EQ(Count(run.errors, "[" + level + "/" + n + "] playing level "), 1u) << run.errors;
    }
    EXPECT_NE(run.output.find("level report: " + n + " of " + n + " levels won"), std::string::npos) << run.output;
}

TEST(LevelReport, ALevelNotWonWithinTheFrameLimitFailsTheReport) {
    ShippedLevels levels;
    const std::string last = std::to_string(levels.Count());
    auto run = RunGameApart("--level-report --level " + last + " --frames 300");
    EXPECT_EQ(run.exitCode, 3) << run.output << run.errors;
    // It says where the level stood: the platform, of the level's own ones, and why.
    const std::string own = std::to_string(levels.At(levels.Count() - 1).Platforms.size());
    EXPECT_NE(run.output.find("level " + last + " (" + levels.Id(levels.Count() - 1) +
                              "): not won within 300 frames, on platform "),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find(" of " + own + ": "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("level report: 0 of 1 levels won"), std::string::npos) << run.output;
    for (const std::string& beyond : {std::to_string(levels.Count() + 1), std::string("0"), std::string("-1")})
        EXPECT_EQ(RunGameApart("--level-report --level " + beyond).exitCode, 64) << beyond;
}

// Started and left alone on the first platform of the level that opens with the nearest chaser,
// the player is reached by it: the fail screen, the analytics fail event, and the counter and the coins as
// they were.
TEST(LevelStakes, AChaserThatReachesThePlayerEndsTheLevel) {
    auto level = LevelOpeningWithTheNearestChaser(ShippedLevels());
    if (!level) GTEST_SKIP() << "no level of data/ opens with a chaser";
    auto dir = TempDir("stakes");
    auto save = dir / "s.json", events = dir / "e.jsonl", input = dir / "in.jsonl";
    std::ofstream(save) << "{\"COINS\": 5, \"Level\": " << *level << "}\n";
    std::ofstream(input) << "{\"frame\": 10, \"type\": \"pointer_down\", \"x\": 40, \"y\": 40}\n"
                            "{\"frame\": 11, \"type\": \"pointer_up\", \"x\": 40, \"y\": 40}\n";
    auto run = RunGame("--headless --frames 600 --input '" + input.string() + "' --save '" + save.string() +
                       "' --events '" + events.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("START FOLLOWING Detector"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("on FailedScreen"), std::string::npos) << run.output;
    auto stored = nlohmann::json::parse(std::ifstream(save));
    EXPECT_EQ(stored["Level"], *level);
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
