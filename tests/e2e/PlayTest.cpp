/*
 * Runs the game headless for a fixed number of frames and checks the scene it dumps on leaving.
 * RunAndDump starts the game and parses the dump; Find then locates the level's root at any depth,
 * and Child steps down from it one generation at a time. Expected names, counts and gaps come from
 * the shipped levels rather than from numbers written here. The pointers found lead into the
 * parsed scene, which must stay alive while they are used.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"
#include "tests/support/RunGame.h"
#include "tests/support/ShippedLevels.h"

using namespace hoophop::test;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {
// Depth first through "children" only. Anything but an object gives null, so the dump's outer
// array cannot be passed itself; the tests pass its first element.
const json* Find(const json& node, const std::string& name) {
    if (!node.is_object()) return nullptr;
    if (node.value("name", "") == name) return &node;
    if (!node.contains("children")) return nullptr;
    for (const auto& c : node["children"]) // by reference: the pointers returned point into `node`
        if (const json* r = Find(c, name)) return r;
    return nullptr;
}
// Direct children only, so a node of the same name deeper down, under another platform for
// instance, is not picked by mistake.
const json* Child(const json& node, const std::string& name) {
    if (!node.is_object()) return nullptr;
    if (!node.contains("children")) return nullptr;
    for (const auto& c : node["children"])
        if (c.value("name", "") == name) return &c;
    return nullptr;
}
// Straight-line distance over the first three elements; both arguments must be arrays of at least
// three numbers.
float Distance(const json& a, const json& b) {
    float d = 0;
    for (int i = 0; i < 3; ++i) d += (a[i].get<float>() - b[i].get<float>()) * (a[i].get<float>() - b[i].get<float>());
    return std::sqrt(d);
}

struct PlayTest : ::testing::Test {
    fs::path dir = TempDir("play");
    ~PlayTest() override { fs::remove_all(dir); }
    // A failed exit code is only recorded, and the parse still follows; it throws if no dump was
    // written.
    json RunAndDump(const std::string& extra) {
        auto dump = dir / "dump.json";
        auto run = RunGame("--headless --save '" + (dir / "s.json").string() + "' --events '" +
                           (dir / "e.jsonl").string() + "' --dump-scene '" + dump.string() + "' " + extra);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        std::ifstream in(dump);
        return json::parse(in);
    }
};
} // namespace

TEST_F(PlayTest, MenuWaitsWithLevelZeroBuiltBehindIt) {
    ShippedLevels shipped;
    const hoophop::LevelData& first = shipped.At(0);
    json scene = RunAndDump("--frames 120");
    const json* root = Find(scene[0], first.Id); // the level root is named after the level
    ASSERT_NE(root, nullptr);
    const json* level = Child(*root, "Level");
    ASSERT_NE(level, nullptr);
    // The shared start platform, the level's own platforms, the shared finish platform.
    const size_t chain = first.Platforms.size() + 2;
    ASSERT_EQ((*level)["children"].size(), chain);
    EXPECT_EQ((*level)["children"][0]["name"], shipped.Levels().StartPlatform()->Object().Name());
    EXPECT_EQ((*level)["children"][chain - 1]["name"], shipped.Levels().FinishPlatform()->Object().Name());
    // Starts at 1 because each step compares a platform with the one before it: a chain of 5 has 4
    // gaps.
    for (size_t i = 1; i < chain; ++i) {
        const json& prev = *Child((*level)["children"][i - 1], "Finish");
        const json& start = *Child((*level)["children"][i], "Start");
        // Each platform starts the authored gap past the one before it finishes.
        EXPECT_NEAR(Distance(start["position"], prev["position"]), shipped.Levels().DistancePlatforms(), 1e-3f) << i;
    }
    ASSERT_NE(Child(*root, first.Backgrounds->Name()), nullptr);
    ASSERT_NE(Child(*root, "Projectiles"), nullptr);
    const json* player = Child(*root, "Player");
    ASSERT_NE(player, nullptr);
    // The first waypoint of the start platform is where the player waits.
    const json& w0 = *Child(*Child((*level)["children"][0], "Waypoints"), "W0");
    EXPECT_LT(Distance((*player)["position"], w0["position"]), 1e-4f);
}

TEST_F(PlayTest, ATapOnTheMenuSendsThePlayerToTheSecondPlatform) {
    auto script = dir / "tap.jsonl";
    std::ofstream(script) << R"({"frame": 10, "type": "pointer_down", "x": 270, "y": 300})"
                             "\n"
                          << R"({"frame": 11, "type": "pointer_up", "x": 270, "y": 300})"
                             "\n";
    // The jump lasts 0.9 s (54 frames); stop 70 frames after the tap.
    json scene = RunAndDump("--frames 80 --input '" + script.string() + "'");
    const json* root = Find(scene[0], ShippedLevels().Id(0));
    ASSERT_NE(root, nullptr);
    const json* level = Child(*root, "Level");
    // Index 0 is the shared start platform, so index 1 is the first of the level's own.
    const json& w0 = *Child(*Child((*level)["children"][1], "Waypoints"), "W0");
    const json* player = Child(*root, "Player");
    EXPECT_LT(Distance((*player)["position"], w0["position"]), 1e-4f);
}
