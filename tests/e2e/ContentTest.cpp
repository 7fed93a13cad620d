#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "tests/support/RunGame.h"
#include "tests/support/ShippedLevels.h"

using namespace hoophop::test;
namespace fs = std::filesystem;

namespace {
void Write(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }
// Changes one JSON file of a data copy in place.
void Edit(const fs::path& file, const std::function<void(nlohmann::json&)>& change) {
    nlohmann::json doc = nlohmann::json::parse(ReadFile(file));
    change(doc);
    Write(file, doc.dump(1));
}
nlohmann::json& Child(nlohmann::json& object, const std::string& name) {
    for (auto& c : object["children"])
        if (c["name"] == name) return c;
    throw std::runtime_error("no child " + name);
}
// The first component of a kind anywhere in a document.
nlohmann::json* FirstComponent(nlohmann::json& j, const std::string& kind) {
    if (j.is_object() && j.contains("kind") && j["kind"] == kind) return &j;
    if (j.is_object() || j.is_array())
        for (auto& v : j)
            if (auto* found = FirstComponent(v, kind)) return found;
    return nullptr;
}
void SetSprite(const fs::path& data, const std::string& sprite) {
    Edit(data / "scene.json", [&](nlohmann::json& j) { (*FirstComponent(j, "Image"))["fields"]["sprite"] = sprite; });
}
void Replace(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = ReadFile(file);
    auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " not in " << file;
    text.replace(at, from.size(), to);
    Write(file, text);
}
} // namespace

TEST(Content, TheShippedDataIsClean) {
    auto run = RunGame("--validate");
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

struct BrokenCase {
    const char* name;
    std::function<void(const fs::path& data)> breakIt;
    const char* message; // part of what the game must say
};

class BrokenContent : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenContent, IsReportedAndTheGameDoesNotStart) {
    auto dir = TempDir("broken");
    auto data = CopyData(dir);
    GetParam().breakIt(data);
    auto save = dir / "s.json";
    auto run = RunGame("--headless --frames 30 --data '" + data.string() + "' --save '" + save.string() +
                       "' --events '" + (dir / "e.jsonl").string() + "'");
    EXPECT_NE(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find(GetParam().message), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(save)) << "a broken start must not touch the save file";
    // A player's save named on the command line stays as it was: checking content writes nothing.
    auto kept = dir / "kept.json";
    Write(kept, "{\"COINS\": 7, \"Level\": 5}\n");
    auto validate = RunGame("--validate --data '" + data.string() + "' --save '" + kept.string() + "'");
    EXPECT_EQ(validate.exitCode, 1);
    EXPECT_NE(validate.output.find(GetParam().message), std::string::npos) << validate.output;
    EXPECT_EQ(ReadFile(kept), "{\"COINS\": 7, \"Level\": 5}\n");
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BrokenContent,
    ::testing::Values(
        BrokenCase{"malformed_json", [](const fs::path& d) { Write(d / "config/gameplay.json", "{\"asset\": "); },
                   "config/gameplay.json"},
        BrokenCase{
            "unknown_component",
            [](const fs::path& d) { Replace(d / "scene.json", "\"kind\": \"GAInit\"", "\"kind\": \"GAInitt\""); },
            "GAInitt"},
        BrokenCase{"unknown_field",
                   [](const fs::path& d) { Replace(d / "config/gameplay.json", "\"_jumpYMax\"", "\"_jumpYMaxx\""); },
                   "_jumpYMaxx"},
        BrokenCase{"wrong_type",
                   [](const fs::path& d) {
                       Replace(d / "config/gameplay.json", "\"_numHitsOnHeadToDie\": 2",
                               "\"_numHitsOnHeadToDie\": \"two\"");
                   },
                   "/fields/_numHitsOnHeadToDie"},
        BrokenCase{"dangling_reference",
                   [](const fs::path& d) { Replace(d / "templates/player.json", "channels/win", "channels/wn"); },
                   "channels/wn"},
        BrokenCase{"outside_the_data_root",
                   [](const fs::path& d) { Replace(d / "config/game.json", "\"config/weapons\"", "\"../secrets\""); },
                   "../secrets"},
        BrokenCase{"order_of_play_names_a_missing_level",
                   [](const fs::path& d) {
                       Edit(d / "config/levels.json", [](nlohmann::json& j) {
                           j["fields"]["_levelsToPlay"][0]["_id"] =
                               j["fields"]["_levelsToPlay"][0]["_id"].get<std::string>() + "_typo";
                       });
                   },
                   "/fields/_levelsToPlay/0/_id: no level with Id '"},
        BrokenCase{"platform_without_waypoints",
                   [](const fs::path& d) {
                       Edit(d / "templates/platforms/straight.json", [](nlohmann::json& j) {
                           j["template"]["components"][0]["fields"]["_waypoints"] = nlohmann::json::array();
                       });
                   },
                   "data/templates/platforms/straight.json: /template/components/0/fields/_waypoints: no waypoints"},
        BrokenCase{"hoop_out_of_reach",
                   [](const fs::path& d) {
                       Edit(d / "templates/platforms/straight.json",
                            [](nlohmann::json& j) { Child(j["template"], "Hoop")["position"][1] = 6.0; });
                   },
                   "the win hoop 'Hoop/Aim' is out of reach"},
        BrokenCase{"moving_hoop_out_of_reach_at_the_top_of_its_ride",
                   [](const fs::path& d) {
                       Edit(d / "templates/platforms/lift.json", [](nlohmann::json& j) {
                           Child(j["template"], "Carriage")["components"][0]["fields"]["tweens"][0]["to"][1] = 3.0;
                       });
                   },
                   "the win hoop 'Carriage/Hoop/Aim' is out of reach"},
        // Tuning values outside their authored range used to pass and reach an int multiplication.
        BrokenCase{
            "tuning_value_above_its_range",
            [](const fs::path& d) {
                Edit(d / "config/gameplay.json",
                     [](nlohmann::json& j) { j["fields"]["_waitTimeToStartChasing"] = 3000000; });
            },
            "data/config/gameplay.json: /fields/_waitTimeToStartChasing: 3000000 is outside 0..3600, the range of "
            "GameplayData._waitTimeToStartChasing"},
        BrokenCase{"tuning_value_below_its_range",
                   [](const fs::path& d) {
                       Edit(d / "config/gameplay.json",
                            [](nlohmann::json& j) { j["fields"]["_waitTimeToStartChasing"] = -1e9; });
                   },
                   "/fields/_waitTimeToStartChasing: -1000000000.0 is outside 0..3600"},
        // A fair clock longer than any chase of the content: every chaser is named.
        BrokenCase{"chaser_under_the_fair_clock",
                   [](const fs::path& d) {
                       Edit(d / "config/gameplay.json", [](nlohmann::json& j) { j["fields"]["_minChaseSeconds"] = 600; });
                   },
                   "reaches a player who never taps it"},
        // A sprite is a path inside the data folder like any other.
        BrokenCase{"sprite_outside_the_data_root", [](const fs::path& d) { SetSprite(d, "../../../../etc/passwd"); },
                   "'../../../../etc/passwd' leaves the data folder"},
        BrokenCase{"sprite_absolute", [](const fs::path& d) { SetSprite(d, "/etc/shadow"); },
                   "'/etc/shadow' is an absolute path"},
        BrokenCase{"sprite_missing", [](const fs::path& d) { SetSprite(d, "ui/none.png"); }, "no file 'ui/none.png'"},
        // Nesting thousands deep used to overflow the loader's stack.
        BrokenCase{"objects_nested_too_deep",
                   [](const fs::path& d) {
                       // Written as text: a JSON tree this deep is more than the test's own stack can copy.
                       auto file = d / "templates/platforms/straight.json";
                       nlohmann::json j = nlohmann::json::parse(ReadFile(file));
                       j["template"]["children"].push_back({{"name", "DeepChain"}});
                       std::string deep;
                       for (int i = 0; i < 5000; ++i) deep += R"({"name": "Box", "children": [)";
                       deep += R"({"name": "Leaf"})";
                       for (int i = 0; i < 5000; ++i) deep += "]}";
                       std::string text = j.dump();
                       text.replace(text.find(R"({"name":"DeepChain"})"), 20, deep);
                       Write(file, text);
                   },
                   "objects nest more than 64 deep here"},
        BrokenCase{"content_file_too_large",
                   [](const fs::path& d) {
                       std::string text = ReadFile(d / "config/gameplay.json");
                       Write(d / "config/gameplay.json", text + std::string(17 << 20, ' '));
                   },
                   "data/config/gameplay.json: is larger than the 16 MB a content file may hold"}),
    [](const auto& info) { return std::string(info.param.name); });
