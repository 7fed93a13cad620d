// A run started at a platform: the shipped scene built on the real content, the level counter set
// to a level of the order of play, and the run started at one of that level's own platforms.
#include <gtest/gtest.h>

#include "game/GameSeam.h"
#include "game/combat/Player.h"
#include "game/foundation/channels/VoidEventSO.h"
#include "game/play/LevelManager.h"
#include "game/ui/InGameScreen.h"
#include "game/ui/PlaytimeController.h"
#include "tests/support/CombatFixture.h"

using namespace hoophop;

namespace {
struct PlatformStartTest : test::CombatFixture {
    // The order's last level, the one a counter read from the front would reach last.
    size_t Level() { return StartPlacesOf(*content, 0).levels - 1; }
    size_t OwnPlatforms() { return *StartPlacesOf(*content, Level()).platforms; }

    Player& StartAt(size_t platform) {
        SetLevelCounter(Level());
        LoadScene();
        EXPECT_TRUE(StartAtPlatform(*content, platform));
        EXPECT_TRUE(StartingAtPlatform());
        EXPECT_TRUE(FramesUntil([] { return !StartingAtPlatform(); }, 240)) << "never started";
        Player* player = LevelManager::Instance().LevelRoot()->GetComponentInChildren<Player>();
        if (!player) throw engine::Failure("no player in the built level");
        return *player;
    }
    glm::vec3 Landing(size_t platform) {
        auto& at = LevelManager::Instance().CurrentLevelModel()->PlatformAt(platform);
        return at.Waypoints().front()->GetTransform().Position();
    }
};
} // namespace

// The level's first own platform and its last.
enum class Which { First, Last };
struct PlatformStartAtTest : PlatformStartTest, ::testing::WithParamInterface<Which> {};

TEST_P(PlatformStartAtTest, TheRunStartsOnThePlatformAskedForAndPlaysOnFromThere) {
    const size_t platform = GetParam() == Which::First ? 1 : OwnPlatforms();
    Player& player = StartAt(platform);
    EXPECT_EQ(LevelManager::Instance().Level(), static_cast<int>(Level()));
    EXPECT_EQ(CurrentPlatform(), platform);
    EXPECT_LT(glm::distance(player.GetTransform().Position(), Landing(platform)), 1e-4f);
    EXPECT_FALSE(player.MovingToNextPlatform()) << "landed, not on the way";
    EXPECT_TRUE(player.InitializedLevel());
    auto* controller = PlaytimeController::instance.Get();
    ASSERT_TRUE(controller && controller->currentScreen);
    EXPECT_NE(dynamic_cast<InGameScreen*>(controller->currentScreen.Get()), nullptr) << "playing, as after a tap";
    // A basket there takes the player on to the next platform, as in any run.
    Asset<VoidEventSO>(BASKET_CHANNEL).Invoke();
    EXPECT_TRUE(FramesUntil([&] { return CurrentPlatform() == platform + 1 && !player.MovingToNextPlatform(); },
                            600));
}
INSTANTIATE_TEST_SUITE_P(OwnPlatforms, PlatformStartAtTest, ::testing::Values(Which::First, Which::Last),
                         [](const auto& info) { return info.param == Which::First ? "First" : "Last"; });

TEST_F(PlatformStartTest, WherePlacesEndAndAPlatformNotBuiltYetIsWaitedFor) {
    const StartPlaces past = StartPlacesOf(*content, Level() + 1);
    EXPECT_EQ(past.levels, Level() + 1);
    EXPECT_FALSE(past.platforms) << "no level past the end of the order";
    EXPECT_EQ(OwnPlatforms(), Config().LevelsData().GetLevelData(static_cast<int>(Level()))->Platforms.size());

    // The finish platform is built last, frames after the first: the start waits for it.
    Player& player = StartAt(OwnPlatforms() + 1);
    EXPECT_EQ(CurrentPlatform(), OwnPlatforms() + 1);
    EXPECT_LT(glm::distance(player.GetTransform().Position(), Landing(OwnPlatforms() + 1)), 1e-4f);
    EXPECT_FALSE(player.LandOn(OwnPlatforms() + 2)) << "past the chain: nothing changes";
    EXPECT_EQ(CurrentPlatform(), OwnPlatforms() + 1);
}
