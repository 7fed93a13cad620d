/*
 * Loads a scene written as JSON into an engine and compares what DumpScene reports with a tree
 * worked out by hand. The dump gives positions and rotations in world terms, so the expected
 * children carry their parents' placement. The roots of that tree are then written out as a second
 * scene file, loaded into another engine and dumped again, which shows that a root's dumped values
 * can serve as scene input.
 */
#include "ContentTestTypes.h"
#include "engine/content/SceneDump.h"
#include "engine/loop/Engine.h"

using namespace content_test;

namespace {

TEST_F(ContentTest, DumpShowsTheLoadedSceneWithWorldPlacement) {
    Write("scene", R"json({"scene": [
        {"name": "Level", "tag": "Respawn", "layer": "Hoops", "position": [10, 0, 0], "rotation": [0, 90, 0],
         "components": [{"kind": "Marker"}, {"kind": "Hoop"}],
         "children": [{"name": "Goal", "position": [0, 0, 1], "rotation": [30, 0, 0], "active": false}]},
        {"name": "Camera", "position": [0, 5, -10], "scale": [2, 2, 2], "children": [{"name": "Lens", "position": [0, 1, 0]}]}]})json");
    Engine engine;
    auto r = Db().LoadScene(engine.GetScene());
    ASSERT_TRUE(r.Ok()) << r.ErrorText();
    // Goal: local +z under a 90 degree turn about y lands on +x, and its own tilt adds to the turn.
    nlohmann::json expected = nlohmann::json::parse(R"json([
        {"name": "Level", "active": true, "tag": "Respawn", "layer": 17, "position": [10, 0, 0], "rotation": [0, 90, 0],
         "components": ["Marker", "Hoop"],
         "children": [{"name": "Goal", "active": false, "tag": "Untagged", "layer": 0, "position": [11, 0, 0],
                       "rotation": [30, 90, 0], "components": [], "children": []}]},
        {"name": "Camera", "active": true, "tag": "Untagged", "layer": 0, "position": [0, 5, -10], "rotation": [0, 0, 0],
         "components": [],
         "children": [{"name": "Lens", "active": true, "tag": "Untagged", "layer": 0, "position": [0, 7, -10],
                       "rotation": [0, 0, 0], "components": [], "children": []}]}])json");
    // Lens shows the parent's scale at work: its local y of 1 is doubled by Camera and added to 5,
    // which gives 7.
    EXPECT_EQ(DumpScene(engine.GetScene()), expected) << DumpScene(engine.GetScene()).dump(2);

    // A second scene file built from what the dump says about the roots gives the same roots.
    nlohmann::json again = nlohmann::json::array();
    // Only the roots go round, because their world and local placement agree. Goal's dumped [11,
    // 0, 0], read as a local position under Level, would land at [10, 0, -11].
    for (const auto& o : expected) {
        nlohmann::json object = {{"name", o["name"]},
                                 {"active", o["active"]},
                                 {"tag", o["tag"]},
                                 {"layer", o["layer"]},
                                 {"position", o["position"]},
                                 {"rotation", o["rotation"]},
                                 {"components", nlohmann::json::array()}};
        // The dump names a component by its kind alone, while a scene file wants an object with a
        // "kind" entry.
        for (const auto& kind : o["components"]) object["components"].push_back({{"kind", kind}});
        again.push_back(object);
    }
    Write("again", nlohmann::json{{"scene", again}}.dump());
    Engine other;
    ASSERT_TRUE(Db().LoadScene(other.GetScene(), "again").Ok());
    auto dumped = DumpScene(other.GetScene());
    ASSERT_EQ(dumped.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        auto want = expected[i];
        want["children"] = nlohmann::json::array();
        EXPECT_EQ(dumped[i], want);
    }
}

} // namespace
