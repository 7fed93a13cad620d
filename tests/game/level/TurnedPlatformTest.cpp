// A turned platform: written straight along +z with its root turned, its ends and stops stand
// where the content format's formula puts them, and the chain goes on along its turned finish.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/content/AssetDatabase.h"
#include "engine/core/SceneObject.h"
#include "game/GameSeam.h"
#include "game/level/Platform.h"
#include "tests/support/RunGame.h"

using namespace hoophop;
namespace fs = std::filesystem;

namespace {

// The platform of a fixture folder of its own: straight ends and stops, the root turned by `turn`.
const char* TURNED = R"({"template": {"name": "Turned", "rotation": [0, 30, 0],
  "components": [{"kind": "Platform", "fields": {"_startPlatform": "#Start", "_finishPlatform": "#Finish",
                                                 "_waypoints": ["#Stops/W0", "#Stops/W1"]}}],
  "children": [{"name": "Start", "position": [0, 0, -4]}, {"name": "Finish", "position": [0, 0, 4]},
               {"name": "Stops", "children": [{"name": "W0", "position": [0, 0, -2.5]},
                                              {"name": "W1", "position": [1, 0.5, 2.5]}]}]}})";

// Where the format says a point written at p in the straight platform stands, turned by a degrees.
glm::vec3 Turned(glm::vec3 p, float a) {
    const float c = std::cos(glm::radians(a)), s = std::sin(glm::radians(a));
    return {p.x * c + p.z * s, p.y, -p.x * s + p.z * c};
}

} // namespace

TEST(TurnedPlatform, ItsEndsAndStopsStandWhereTheFormatsFormulaPutsThem) {
    const fs::path dir = test::TempDir("turned");
    fs::create_directories(dir / "templates");
    std::ofstream(dir / "templates/turned.json") << TURNED;
    engine::AssetDatabase content(dir, GameTypeRegistry(), LayerByName);
    auto loaded = content.LoadTemplate("templates/turned");
    ASSERT_TRUE(loaded.Ok()) << loaded.ErrorText();
    Platform* platform = loaded.value->GetComponent<Platform>();
    ASSERT_NE(platform, nullptr);

    auto near = [](glm::vec3 a, glm::vec3 b) { return glm::distance(a, b) < 1e-5f; };
    EXPECT_TRUE(near(platform->StartPlatform().Position(), Turned({0, 0, -4}, 30)));
    EXPECT_TRUE(near(platform->FinishPlatform().Position(), Turned({0, 0, 4}, 30)));
    ASSERT_EQ(platform->Waypoints().size(), 2u);
    EXPECT_TRUE(near(platform->Waypoints()[0]->GetTransform().Position(), Turned({0, 0, -2.5f}, 30)));
    EXPECT_TRUE(near(platform->Waypoints()[1]->GetTransform().Position(), Turned({1, 0.5f, 2.5f}, 30)));
    // The next platform follows the finish's forward direction: the chain turns with it.
    EXPECT_TRUE(near(platform->FinishPlatform().Forward(), Turned({0, 0, 1}, 30)));
    // And the root stays midway between the ends, as the level build needs.
    EXPECT_TRUE(near((platform->StartPlatform().Position() + platform->FinishPlatform().Position()) / 2.0f,
                     loaded.value->GetTransform().Position()));
    fs::remove_all(dir);
}
