#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/MathX.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "game/combat/Player.h"
#include "game/play/LevelManager.h"
#include "tests/support/GameFixture.h"

using namespace hoophop;

namespace {
struct PlayerMovementTest : test::GameFixture {
    Player* player = nullptr;
    LevelModel* model = nullptr;
    void SetUp() override {
        BuildScene();
        flow->gameplay->_jumpingSpeed = 0.5f; // 30 frames
        flow->gameplay->_jumpYMax = 2.0f;
        flow->gameplay->_lookingAtTime = 1.0f;
        flow->gameplay->_animationBeetweenPlarfromsCurve =
            engine::AnimationCurve({{0, 0, 4, 4}, {0.5f, 1, 0, 0}, {1, 0, -4, -4}});
        Frames(6); // the level is built
        player = &Player::Instance();
        model = LevelManager::Instance().CurrentLevelModel();
    }
    glm::vec3 Position() const { return player->GetTransform().Position(); }
};
} // namespace

TEST_F(PlayerMovementTest, StandsOnTheFirstWaypointOfTheStartPlatform) {
    EXPECT_EQ(Position(), model->PlatformAt(0).Waypoints()[0]->GetTransform().Position());
}

TEST_F(PlayerMovementTest, StartJumpsAlongTheArcAndLandsExactlyOnTheNextPlatform) {
    glm::vec3 from = Position();
    glm::vec3 to = model->PlatformAt(1).Waypoints()[0]->GetTransform().Position();
    flow->channels.start->Invoke();
    EXPECT_TRUE(player->InitializedLevel());
    EXPECT_TRUE(player->MovingToNextPlatform());
    Frames(15); // half of the jump: progress 0.5, at the arc's peak
    glm::vec3 mid = Position();
    EXPECT_NEAR(mid.y, from.y + 0.5f * (to.y - from.y) + 2.0f, 0.05f);
    EXPECT_NEAR(mid.z, from.z + 0.5f * (to.z - from.z), 0.05f);
    flow->channels.start->Invoke(); // during a jump: no second jump
    Frames(20);
    EXPECT_FALSE(player->MovingToNextPlatform());
    EXPECT_EQ(Position(), to); // snapped exactly
    EXPECT_EQ(model->CurrentPlatform(), 1);
    // The turn (1 s) outlasts the 0.5 s jump and goes on after the landing.
    EXPECT_TRUE(player->LookingAt());
    Frames(30);
    EXPECT_FALSE(player->LookingAt());
    EXPECT_LT(engine::MathX::Angle(player->GetTransform().Rotation(), player->NextNodeRotation()), 0.01f);
}

TEST_F(PlayerMovementTest, AJumpWhoseFrameCrossesTheLandingWindowStillLands) {
    flow->gameplay->_jumpingSpeed = 0.01f; // one frame carries progress far past 1
    flow->gameplay->_jumpYMax = 0.0f;
    flow->channels.start->Invoke();
    Frames(1);
    EXPECT_FALSE(player->MovingToNextPlatform());
    EXPECT_EQ(Position(), model->PlatformAt(1).Waypoints()[0]->GetTransform().Position());
}

TEST_F(PlayerMovementTest, DebugKeyWalksOnlyForDevelopersAndTheLastWaypointChainsIntoAJump) {
    // In the menu any key starts the level, so play first and land on the second platform.
    flow->channels.start->Invoke();
    Frames(40);
    ASSERT_EQ(model->CurrentPlatform(), 1);
    auto& input = engine::Input::State();
    auto press = [&] {
        input.BeginFrame();
        input.KeyDown("p");
        Frames(1);
        input.KeyUp("p");
    };
    press();
    EXPECT_FALSE(player->MovingToNextNode()) << "P is a developer key: players never walk with it";
    engine::Platform::App().SetDeveloperKeys(true);
    press();
    engine::Platform::App().SetDeveloperKeys(false);
    EXPECT_TRUE(player->MovingToNextNode());
    for (int i = 0; i < 120 && player->MovingToNextNode(); ++i) {
        input.BeginFrame();
        Frames(1);
    }
    // The platform has two waypoints: arriving at the second jumps on at once.
    EXPECT_FALSE(player->MovingToNextNode());
    EXPECT_TRUE(player->MovingToNextPlatform());
    EXPECT_EQ(model->CurrentPlatform(), 2);
    input.BeginFrame();
}

TEST_F(PlayerMovementTest, AJumpPastTheEndOfTheChainIsIgnored) {
    flow->gameplay->_jumpingSpeed = 0.01f;
    for (size_t i = 1; i < model->PlatformCount(); ++i) {
        player->JumpToNextPlatform();
        Frames(1);
    }
    int last = model->CurrentPlatform();
    EXPECT_EQ(static_cast<size_t>(last), model->PlatformCount() - 1);
    player->JumpToNextPlatform(); // a late basket on the finish platform
    EXPECT_FALSE(player->MovingToNextPlatform());
    EXPECT_EQ(model->CurrentPlatform(), last);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(PlayerMovementTest, ABasketWhoseJumpIsIgnoredDoesNotDeafenTheNextBaskets) {
    flow->gameplay->_jumpingSpeed = 0.01f;
    flow->gameplay->_timeWaitingAfterMovingToNextPlatform = 0.1f;
    auto baskets = [&] { return std::count(log.Info().begin(), log.Info().end(), "OnBASKET"); };
    // On the last platform there is nowhere to jump: the basket's jump is ignored.
    while (player->JumpToNextPlatform()) Frames(1);
    ASSERT_EQ(static_cast<size_t>(model->CurrentPlatform()), model->PlatformCount() - 1);
    flow->channels.basket->Invoke();
    Frames(10);
    EXPECT_FALSE(player->InBasket());
    flow->channels.basket->Invoke(); // heard, not dropped as a basket of a pending jump
    EXPECT_EQ(baskets(), 2);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(PlayerMovementTest, APlatformWithoutWaypointsIsNeverLandedOnInSilence) {
    auto& empty = engine.GetScene().CreateObject("Empty");
    auto& platform = empty.AddComponent<Platform>();
    model->AddPlatform(&platform);
    while (static_cast<size_t>(model->CurrentPlatform()) + 2 < model->PlatformCount() && player->JumpToNextPlatform())
        Frames(1);
    EXPECT_FALSE(player->JumpToNextPlatform());
    EXPECT_TRUE(log.HasErrorContaining("'Empty' has no waypoints"));
}
