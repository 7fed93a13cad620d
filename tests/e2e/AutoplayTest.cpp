#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"
#include "tests/support/RunGame.h"
#include "tests/support/ShippedLevels.h"

using namespace hoophop::test;
using nlohmann::json;
namespace fs = std::filesystem;

TEST(Autoplay, ThreeLevelsLeaveTheCountersAndTheEventsBehind) {
    auto dir = TempDir("autoplay");
    auto save = dir / "s.json", events = dir / "e.jsonl";
    auto run = RunGame("--headless --autoplay 3 --save '" + save.string() + "' --events '" + events.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Printed as the menu shows them, from 1; the stored counter and the events start at 0.
    ShippedLevels levels; // fewer than three wrap round to the first again
    for (size_t level = 0; level < 3; ++level)
        EXPECT_NE(run.output.find("level " + std::to_string(level + 1) + " (" + levels.Id(level) + "): won"),
                  std::string::npos)
            << run.output;

    json stored = json::parse(std::ifstream(save));
    EXPECT_EQ(stored["Level"], 3);
    EXPECT_EQ(stored["COINS"], 60);

    std::vector<std::string> progression, social;
    int success = 0;
    std::ifstream in(events);
    for (std::string line; std::getline(in, line);) {
        json e = json::parse(line);
        if (e["sdk"] == "analytics" && e.contains("status"))
            progression.push_back(e["status"].get<std::string>() + " " + e["progression"].get<std::string>());
        if (e["sdk"] == "social" && e.value("event", "") == "fb_mobile_level_achieved")
            social.push_back(std::to_string(e["params"]["fb_level"].get<int>()));
        if (e["sdk"] == "haptics" && e["kind"] == "success") ++success;
    }
    EXPECT_EQ(progression,
              (std::vector<std::string>{"start 0", "complete 0", "start 1", "complete 1", "start 2", "complete 2"}));
    EXPECT_EQ(social, (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_EQ(success, 3);
    fs::remove_all(dir);
}

TEST(Autoplay, ThirtyLevelsWrapTheOrderOfPlayWithoutAnError) {
    auto dir = TempDir("autoplay30");
    auto run = RunGame("--headless --autoplay 30 --save '" + (dir / "s.json").string() + "' --events '" +
                       (dir / "e.jsonl").string() + "'");
    EXPECT_EQ(run.exitCode, 0) << run.output; // non-zero when any line reached the error log
    EXPECT_NE(run.output.find("won 30 of 30 levels, 0 error line(s)"), std::string::npos) << run.output;
    fs::remove_all(dir);
}

// Saves the game cannot use as they are: the game starts, says what it left out or clamped, and
// a won level stores values it can use again.
TEST(Autoplay, ASaveWithValuesTheGameCannotUseStillPlays) {
    struct Case {
        const char* save;
        const char* report;
        int level;
        int coins;
    };
    // Each row ends with what one win leaves. An unusable COINS counts as 0, so 20 is stored;
    // Level -1 becomes 0, then 1, and 5 coins become 25. In the last row both values stop at their
    // upper limits: 2147483640 + 20 would pass the int maximum, so 2147483647 is stored, and the
    // level ends at 2147483646.
    const Case cases[] = {
        {R"({"COINS": 1e400, "Level": 2})", "key \"COINS\" holds 1e400, a number outside the int range", 3, 20},
        {R"({"Level": -1, "COINS": 5})", "Stored \"Level\" -1 is outside 0..2147483646; using 0", 1, 25},
        {R"({"Level": 2147483647, "COINS": 2147483640})", "Stored \"Level\" 2147483647 is outside", 2147483646,
         2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.save);
        auto dir = TempDir("autoplay-save");
        auto save = dir / "s.json";
        // The temporary stream closes at the end of this statement, so the save is complete on
        // disk before the game opens it.
        std::ofstream(save) << c.save;
        auto run = RunGame("--headless --autoplay 1 --save '" + save.string() + "' --events '" +
                           (dir / "e.jsonl").string() + "'");
        EXPECT_NE(run.output.find("won 1 of 1 levels"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.report), std::string::npos) << run.output;
        json stored = json::parse(std::ifstream(save));
        EXPECT_EQ(stored["Level"], c.level);
        EXPECT_EQ(stored["COINS"], c.coins);
        fs::remove_all(dir);
    }
}

// The headless screen takes other shapes (--size): the bot's taps, the hoops' aim and the coins'
// flight to the counter work at each of them.
class AutoplayShape : public ::testing::TestWithParam<const char*> {};

TEST_P(AutoplayShape, TwoLevelsAreWonAndTheirCoinsLand) {
    auto dir = TempDir("shape");
    auto save = dir / "s.json";
    auto run = RunGame(std::string("--headless --quiet --autoplay 2 --size ") + GetParam() + " --save '" +
                       save.string() + "' --events '" + (dir / "e.jsonl").string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    json stored = json::parse(std::ifstream(save));
    EXPECT_EQ(stored["Level"], 2);
    // Two wins at 20 each; a flight that failed to pay in at this shape would leave less.
    EXPECT_EQ(stored["COINS"], 40);
    fs::remove_all(dir);
}

// Two upright shapes, one narrow and one wider, and one lying on its side.
INSTANTIATE_TEST_SUITE_P(Shapes, AutoplayShape, ::testing::Values("720x1280", "1200x1600", "1280x720"));

// The bot meets a pause the way a player does: it taps the overlay once the window is back, and
// the level is still won. Each script pauses during play, before the bot's first claim.
struct PauseCase {
    const char* name;
    const char* script;
};

class AutoplayPaused : public ::testing::TestWithParam<PauseCase> {};

TEST_P(AutoplayPaused, TheBotTapsToGoOnAndWins) {
    auto dir = TempDir(std::string("paused-") + GetParam().name);
    std::ofstream(dir / "pause.jsonl") << GetParam().script;
    auto run = RunGameApart("--headless --autoplay 1 --input '" + (dir / "pause.jsonl").string() + "'");
    EXPECT_EQ(run.exitCode, 0) << run.output << run.errors;
    EXPECT_NE(run.output.find("autoplay: won 1 of 1 levels"), std::string::npos) << run.output;
    EXPECT_NE(run.errors.find("GAME PAUSED"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("GAME RESUMED"), std::string::npos) << run.errors;
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Script, AutoplayPaused,
                         ::testing::Values(PauseCase{"Escape", R"({"frame": 200, "type": "key_down", "key": "escape"}
{"frame": 201, "type": "key_up", "key": "escape"}
)"},
                                           PauseCase{"WindowLostAndBack", R"({"frame": 150, "type": "focus_lost"}
{"frame": 300, "type": "focus_gained"}
)"}),
                         [](const auto& info) { return std::string(info.param.name); });
