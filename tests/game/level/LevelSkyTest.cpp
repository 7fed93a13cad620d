// A level's sky: the shipped scene built on the real content, with the first level of the order
// of play given a sky of its own or none.
#include <gtest/gtest.h>

#include "engine/render/SceneCamera.h"
#include "game/play/LevelManager.h"
#include "tests/support/CombatFixture.h"

using namespace hoophop;

namespace {
struct LevelSkyTest : test::CombatFixture {
    // The clear colour of the cameras of the built level; every one of them must agree.
    glm::vec4 BuiltSky(const glm::vec4& sky) {
        LevelData& first = *Config().LevelsData().GetLevelData(0);
        first.skyColor = sky;
        LoadScene();
        EXPECT_TRUE(FramesUntil(LevelBuilt, 120));
        auto cameras = LevelManager::Instance().LevelRoot()->GetComponentsInChildren<engine::SceneCamera>(true);
        EXPECT_FALSE(cameras.empty());
        for (auto* c : cameras) EXPECT_EQ(c->clearColor, cameras.front()->clearColor);
        return cameras.empty() ? glm::vec4(-1.0f) : cameras.front()->clearColor;
    }
    glm::vec4 TemplateSky() {
        auto* camera = Gameplay().PlayerTemplate().GetComponentInChildren<engine::SceneCamera>(true);
        return camera ? camera->clearColor : glm::vec4(-1.0f);
    }
};
} // namespace

TEST_F(LevelSkyTest, ALevelWithASkyOfItsOwnColoursTheCamerasClear) {
    const glm::vec4 dusk{0.9f, 0.45f, 0.2f, 1.0f};
    ASSERT_NE(TemplateSky(), dusk);
    EXPECT_EQ(BuiltSky(dusk), dusk);
}

TEST_F(LevelSkyTest, ALevelWithoutOneKeepsTheCamerasOwn) {
    EXPECT_EQ(BuiltSky(glm::vec4(0.0f)), TemplateSky()); // left out, or alpha 0
}
