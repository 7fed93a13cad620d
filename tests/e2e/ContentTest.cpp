#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/SceneObject.h"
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
// The first component of a kind anywhere in a document (with this field set, when one is named).
nlohmann::json* FirstComponent(nlohmann::json& j, const std::string& kind, const std::string& field = "") {
    if (j.is_object() && j.contains("kind") && j["kind"] == kind &&
        (field.empty() || (j.contains("fields") && j["fields"].contains(field))))
        return &j;
    if (j.is_object() || j.is_array())
        for (auto& v : j)
            if (auto* found = FirstComponent(v, kind, field)) return found;
    return nullptr;
}
void SetSprite(const fs::path& data, const std::string& sprite) {
    Edit(data / "scene.json", [&](nlohmann::json& j) { (*FirstComponent(j, "Image"))["fields"]["sprite"] = sprite; });
}
nlohmann::json Read(const fs::path& file) { return nlohmann::json::parse(ReadFile(file)); }
fs::path LevelsFile(const fs::path& d) {
    return d / (Read(d / "config/game.json")["fields"]["_levelsData"].get<std::string>() + ".json");
}
// The file of the level played first, found as the game finds it: the game's configuration names
// the levels file, whose _levelsData lists the levels in the order of play (or, in the older form,
// whose order of play names the level by the Id inside it).
fs::path FirstLevelFile(const fs::path& d) {
    nlohmann::json fields = Read(LevelsFile(d))["fields"];
    if (!fields.contains("_levelsToPlay")) return d / (fields["_levelsData"][0].get<std::string>() + ".json");
    for (const auto& ref : fields["_levelsData"])
        if (Read(d / (ref.get<std::string>() + ".json"))["fields"]["Id"] == fields["_levelsToPlay"][0]["_id"])
            return d / (ref.get<std::string>() + ".json");
    throw std::runtime_error("the order of play starts with no level");
}
// The levels file of a data copy in the older form, each level listed twice: by its path and
// again by its Id in _levelsToPlay, in the same order.
void OrderOfPlayByIds(const fs::path& d) {
    Edit(LevelsFile(d), [&](nlohmann::json& j) {
        if (j["fields"].contains("_levelsToPlay")) return;
        nlohmann::json order = nlohmann::json::array();
        for (const auto& ref : j["fields"]["_levelsData"])
            order.push_back({{"_id", Read(d / (ref.get<std::string>() + ".json"))["fields"]["Id"]}});
        j["fields"]["_levelsToPlay"] = order;
    });
}
// A platform of the test's own, a copy of the first level's first platform changed by `change`,
// put in its place. The object names in the copy are the copied template's.
void OwnFirstPlatform(const fs::path& d, const std::function<void(nlohmann::json& root)>& change) {
    auto level = FirstLevelFile(d);
    nlohmann::json doc = Read(level);
    nlohmann::json platform = Read(d / (doc["fields"]["Platforms"][0].get<std::string>() + ".json"));
    change(platform["template"]);
    Write(d / "templates/platforms/test_own.json", platform.dump(1));
    doc["fields"]["Platforms"][0] = "templates/platforms/test_own";
    Write(level, doc.dump(1));
}
// The object of a platform template that its Platform names as its first hoop ("#Hoop:Hoop").
nlohmann::json& FirstHoop(nlohmann::json& root) {
    std::string ref = (*FirstComponent(root, "Platform"))["fields"]["_hoops"][0];
    return Child(root, ref.substr(1, ref.find(':') - 1));
}
nlohmann::json& FirstWaypoint(nlohmann::json& root) {
    std::string ref = (*FirstComponent(root, "Platform"))["fields"]["_waypoints"][0];
    std::string path = ref.substr(1);
    return Child(Child(root, path.substr(0, path.find('/'))), path.substr(path.find('/') + 1));
}
void AddEnemy(nlohmann::json& root, const std::string& name, nlohmann::json at) {
    root["children"].push_back({{"name", name}, {"instance", "templates/enemy"}, {"position", at}});
}
// Overwrites the file the first Image of the scene shows.
void SpriteBytes(const fs::path& d, const std::string& bytes) {
    nlohmann::json scene = Read(d / "scene.json");
    Write(d / (*FirstComponent(scene, "Image", "sprite"))["fields"]["sprite"].get<std::string>(), bytes);
}
// A field of the first component of `kind` in the scene; one is put on the first object with
// components when the scene has none (the shipped one need not have every kind).
void SetOnFirst(const fs::path& d, const std::string& kind, const std::string& field, const std::string& value) {
    Edit(d / "scene.json", [&](nlohmann::json& j) {
        if (nlohmann::json* found = FirstComponent(j, kind)) {
            (*found)["fields"][field] = value;
            return;
        }
        nlohmann::json* any = FirstComponent(j, "RectTransform");
        if (!any) throw std::runtime_error("no interface object to put a " + kind + " on");
        // The components array holding it: its owner is found by walking again.
        std::function<bool(nlohmann::json&)> add = [&](nlohmann::json& n) {
            if (n.is_object() && n.contains("components"))
                for (auto& c : n["components"])
                    if (&c == any) {
                        n["components"].push_back({{"kind", kind}, {"fields", {{field, value}}}});
                        return true;
                    }
            if (n.is_object() || n.is_array())
                for (auto& v : n)
                    if (add(v)) return true;
            return false;
        };
        add(j);
    });
}
// An address for the first URLButton of the scene.
void SetUrl(const fs::path& d, const std::string& url) { SetOnFirst(d, "URLButton", "url", url); }
// The first bytes of a PNG: its signature and a header chunk saying how large it is.
std::string PngHeader(uint32_t width, uint32_t height) {
    std::string png = "\x89PNG\r\n\x1a\n";
    png += std::string("\0\0\0\x0dIHDR", 8);
    for (uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>((v >> shift) & 0xff);
    png += std::string("\x08\x06\0\0\0", 5) + std::string(4, '\0');
    return png;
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
    // Without --data the program checks its default data.
    auto run = RunGame("--validate");
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

struct BrokenCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    std::function<void(const fs::path& data)> breakIt;
    const char* message; // part of what the game must say
};

class BrokenContent : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenContent, IsReportedAndTheGameDoesNotStart) {
    auto dir = TempDir("broken");
    auto data = CopyData(dir);
    // Damage is done before either run, and both read this same copy.
    GetParam().breakIt(data);
    auto save = dir / "s.json";
    auto run = RunGame("--headless --frames 30 --data '" + data.string() + "' --save '" + save.string() +
                       "' --events '" + (dir / "e.jsonl").string() + "'");
    // A normal start may fail with any non-zero code, while --validate below must give exactly 1.
    EXPECT_NE(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find(GetParam().message), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(save)) << "a broken start must not touch the save file";
    // A player's save named on the command line stays as it was: checking content writes nothing.
    auto kept = dir / "kept.json";
    // Compared as text afterwards, so even a rewrite with the same values would fail.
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
                       OrderOfPlayByIds(d);
                       Edit(LevelsFile(d), [](nlohmann::json& j) {
                           j["fields"]["_levelsToPlay"][0]["_id"] =
                               j["fields"]["_levelsToPlay"][0]["_id"].get<std::string>() + "_typo";
                       });
                   },
                   "/fields/_levelsToPlay/0/_id: no level with Id '"},
        // A letter dropped from an Id: the level meant is offered.
        BrokenCase{"order_of_play_typo_offers_the_nearest_id",
                   [](const fs::path& d) {
                       OrderOfPlayByIds(d);
                       Edit(LevelsFile(d), [](nlohmann::json& j) {
                           std::string id = j["fields"]["_levelsToPlay"][0]["_id"];
                           j["fields"]["_levelsToPlay"][0]["_id"] = id.substr(0, id.size() - 1);
                       });
                   },
                   "(did you mean '"},
        // Playable by the rules the game plays by.
        BrokenCase{"hoop_beyond_the_tap_ray",
                   [](const fs::path& d) {
                       OwnFirstPlatform(d, [](nlohmann::json& root) {
                           auto& position = FirstHoop(root)["position"];
                           position[2] = position[2].get<float>() + 70.0f;
                       });
                   },
                   "from the camera, beyond the reach of the tap's ray, _maxDistanceToShoot"},
        BrokenCase{"enemy_where_the_player_lands",
                   [](const fs::path& d) {
                       OwnFirstPlatform(d, [](nlohmann::json& root) {
                           nlohmann::json at = FirstWaypoint(root)["position"];
                           at[0] = at[0].get<float>() + 0.5f;
                           AddEnemy(root, "Underfoot", at);
                       });
                   },
                   "platform 1: the chaser 'Underfoot' stands 0.50 from where the player lands (waypoint 0)"},
        // Just past the finish of the platform before: the player's detector wakes it from there.
        BrokenCase{"chaser_woken_from_the_platform_before",
                   [](const fs::path& d) {
                       float gap = Read(d / "config/levels.json")["fields"]["_distancePlatforms"];
                       OwnFirstPlatform(d, [&](nlohmann::json& root) {
                           nlohmann::json at = Child(root, "Start")["position"];
                           at[2] = at[2].get<float>() - gap;
                           AddEnemy(root, "Early", at);
                       });
                   },
                   "the chaser 'Early' wakes while the player still stands on the platform before its own"},
        BrokenCase{"level_without_platforms",
                   [](const fs::path& d) {
                       Edit(FirstLevelFile(d), [](nlohmann::json& j) { j["fields"]["Platforms"] = nlohmann::json::array(); });
                   },
                   "has no platforms of its own"},
        BrokenCase{"no_scene_file", [](const fs::path& d) { fs::remove(d / "scene.json"); },
                   "data/scene.json: there is no scene file"},
        BrokenCase{"sprite_not_a_png", [](const fs::path& d) { SpriteBytes(d, "GIF89a, not a PNG"); },
                   "is not a PNG image"},
        // Decoding it would take 14 GB: refused from its header.
        BrokenCase{"sprite_larger_than_an_image_may_be", [](const fs::path& d) { SpriteBytes(d, PngHeader(60000, 60000)); },
                   "is 60000x60000, larger than the 4096x4096 an image may be"},
        BrokenCase{"url_of_a_file", [](const fs::path& d) { SetUrl(d, "file:///etc/passwd"); },
                   "/url: the game would not open 'file:///etc/passwd': only http:// and https://"},
        BrokenCase{"url_of_a_script", [](const fs::path& d) { SetUrl(d, "javascript:alert(1)"); },
                   "the game would not open 'javascript:alert(1)'"},
        BrokenCase{"url_empty", [](const fs::path& d) { SetUrl(d, ""); }, "the game would not open ''"},
        BrokenCase{"privacy_page_outside_the_game",
                   [](const fs::path& d) { SetOnFirst(d, "PrivacyLink", "page", "../../etc/passwd.html"); },
                   "/page: the game would not open the page '../../etc/passwd.html' beside it"},
        BrokenCase{"privacy_page_of_a_script",
                   [](const fs::path& d) { SetOnFirst(d, "PrivacyLink", "page", "javascript:alert(1)"); },
                   "the game would not open the page 'javascript:alert(1)'"},
        BrokenCase{"two_levels_with_one_id",
                   [](const fs::path& d) {
                       fs::copy_file(FirstLevelFile(d), d / "levels/test_copy.json");
                       Edit(d / "config/levels.json",
                            [](nlohmann::json& j) { j["fields"]["_levelsData"].push_back("levels/test_copy"); });
                   },
                   "data/levels/test_copy.json: /fields/Id: the Id '"},
        BrokenCase{"one_level_listed_twice",
                   [](const fs::path& d) {
                       Edit(d / "config/levels.json", [](nlohmann::json& j) {
                           auto& list = j["fields"]["_levelsData"];
                           list.push_back(list[0]);
                       });
                   },
                   "' is listed twice in _levelsData; remove this entry"},
        BrokenCase{"platform_without_waypoints",
                   [](const fs::path& d) {
                       Edit(d / "templates/platforms/straight.json", [](nlohmann::json& j) {
                           j["template"]["components"][0]["fields"]["_waypoints"] = nlohmann::json::array();
                       });
                   },
                   "data/templates/platforms/straight.json: /template/components/0/fields/_waypoints: level '"},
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
            "data/config/gameplay.json: /fields/_waitTimeToStartChasing: 3000000 is outside 0..3600 s, the range of "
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

// A level the game never plays is said, and the content is still clean: one listed but not in the
// older form's order of play, and one in the levels' folder that nothing lists.
TEST(Content, LevelsThatAreNeverPlayedAreWarningsThatDoNotFail) {
    auto dir = TempDir("unused");
    auto data = CopyData(dir);
    OrderOfPlayByIds(data);
    nlohmann::json level = Read(FirstLevelFile(data));
    for (const char* name : {"test_listed", "test_loose"}) {
        level["fields"]["Id"] = name;
        Write(data / "levels" / (std::string(name) + ".json"), level.dump(1));
    }
    Edit(data / "config/levels.json",
         [](nlohmann::json& j) { j["fields"]["_levelsData"].push_back("levels/test_listed"); });
    auto run = RunGame("--validate --data '" + data.string() + "'");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("warning: " + data.string() + "/config/levels.json: /fields/_levelsData/"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("level 'test_listed' is not in the order of play and is never played"), std::string::npos)
        << run.output;
    EXPECT_NE(
        run.output.find("warning: " + data.string() + "/levels/test_loose.json: this level is not in _levelsData"),
        std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("content is clean, 2 warnings"), std::string::npos) << run.output;
    fs::remove_all(dir);
}

// One typo in a template that many platforms copy is one problem: the files that only lead to
// it are listed under it, not counted again.
TEST(Content, OneCauseIsCountedOnceHoweverManyFilesLeadToIt) {
    auto dir = TempDir("cause");
    auto data = CopyData(dir);
    // The template the first level's first hoop is a copy of.
    nlohmann::json level = Read(FirstLevelFile(data));
    nlohmann::json platform = Read(data / (level["fields"]["Platforms"][0].get<std::string>() + ".json"));
    std::string hoop = FirstHoop(platform["template"])["instance"];
    Edit(data / (hoop + ".json"), [](nlohmann::json& j) {
        auto* component = FirstComponent(j, "WinHoop");
        (*component)["kind"] = "WinHop";
    });
    auto run = RunGame("--validate --data '" + data.string() + "'");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find(data.string() + "/" + hoop + ".json: "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("unknown component kind 'WinHop' (did you mean 'WinHoop'?)"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("\n  referred to from " + data.string() + "/templates/platforms/"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("\n1 problem in "), std::string::npos) << run.output;
    fs::remove_all(dir);
}
