// A level is listed once: _levelsData alone is the order of play, and the older form (each level by
// its path and again by its Id) is rewritten as that list where it says the same.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/level/LevelsData.h"
#include "game/level/Platform.h"

namespace hoophop {
namespace {

struct ListCase {
    const char* name;
    std::vector<std::string> order; // the older form's _levelsToPlay, by Id
    const char* upgradedList;       // _levelsData afterwards; empty: left as it is
};

class LevelListTest : public ::testing::TestWithParam<ListCase> {
protected:
    LevelListTest() {
        for (const char* id : {"a", "b", "c"}) {
            _levels.push_back(std::make_unique<LevelData>());
            _levels.back()->Id = id;
            levels._levelsData.emplace_back(_levels.back().get());
        }
    }
    LevelsData levels;

private:
    std::vector<std::unique_ptr<LevelData>> _levels;
};

TEST_P(LevelListTest, TheOlderFormBecomesOneListInTheOrderOfPlayWhereItSaysTheSame) {
    const ListCase& c = GetParam();
    nlohmann::ordered_json fields = nlohmann::ordered_json::parse(
        R"({"_distancePlatforms": 3.0, "_levelsToPlay": [], "_levelsData": ["levels/a", "levels/b", "levels/c"]})");
    for (const auto& id : c.order) {
        levels._levelsToPlay.push_back(LevelSelectData{id});
        fields["_levelsToPlay"].push_back({{"_id", id}});
    }
    const nlohmann::ordered_json written = fields;
    engine::UpgradeNotes notes;
    levels.UpgradeFields(fields, notes);
    if (!*c.upgradedList) {
        EXPECT_EQ(fields, written);
        EXPECT_TRUE(notes.empty());
        return;
    }
    nlohmann::ordered_json expected = nlohmann::ordered_json::parse(R"({"_distancePlatforms": 3.0})");
    expected["_levelsData"] = nlohmann::ordered_json::parse(c.upgradedList);
    EXPECT_EQ(fields, expected);
    EXPECT_EQ(notes.size(), 1u);

    // Read as the new form says, the order of play is the same as before.
    std::vector<std::string> before, after;
    for (int i = 0; i < 3; ++i) before.push_back(levels.GetLevelData(i)->Id);
    LevelsData current;
    for (const auto& ref : expected["_levelsData"])
        for (auto& level : levels._levelsData)
            if ("levels/" + level->Id == ref.get<std::string>()) current._levelsData.push_back(level);
    for (int i = 0; i < 3; ++i) after.push_back(current.GetLevelData(i)->Id);
    EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelListTest,
    ::testing::Values(ListCase{"same_order", {"a", "b", "c"}, R"(["levels/a", "levels/b", "levels/c"])"},
                      ListCase{"another_order", {"c", "a", "b"}, R"(["levels/c", "levels/a", "levels/b"])"},
                      ListCase{"one_never_played", {"a", "b"}, ""}, ListCase{"one_played_twice", {"a", "b", "c", "a"}, ""},
                      ListCase{"an_id_of_no_level", {"a", "b", "x"}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelList, WithoutTheOlderOrderThePlayFollowsTheListAndWraps) {
    LevelData a, b;
    a.Id = "a";
    b.Id = "b";
    LevelsData levels;
    levels._levelsData = {engine::Handle<LevelData>(&a), engine::Handle<LevelData>(&b)};
    EXPECT_EQ(levels.GetLevelData(0), &a);
    EXPECT_EQ(levels.GetLevelData(3), &b);
    ASSERT_EQ(levels.LevelsToPlay().size(), 2u);
    EXPECT_EQ(levels.LevelsToPlay()[1].Id(), "b");
}

} // namespace
} // namespace hoophop
