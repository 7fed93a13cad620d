// A decoy hoop on a shipped level, tapped through the input path: the ball flies at the tapped
// point and misses, and the player stays on its platform until the real hoop is scored.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/BoxCollider.h"
#include "engine/platform/Platform.h"
#include "engine/render/SceneCamera.h"
#include "game/combat/LoseHoop.h"
#include "game/combat/Player.h"
#include "game/combat/WinHoop.h"
#include "game/foundation/channels/VoidEventSO.h"
#include "game/play/LevelManager.h"
#include "tests/support/CombatFixture.h"
#include "tests/support/ShippedLevels.h"

using namespace hoophop;

namespace {
struct DecoyTest : test::CombatFixture {
    // Taps are given in screen points, so the aim goes from local space to world space and then
    // through the main camera. The centre of the box collider is used when there is one, otherwise
    // the object's own origin.
    static glm::vec2 AimAt(const engine::Component& aim) {
        auto* box = aim.Object().GetComponent<engine::BoxCollider>();
        glm::vec3 world = aim.GetTransform().TransformPoint(box ? box->Center() : glm::vec3(0.0f));
        return glm::vec2(engine::SceneCamera::Main()->WorldToScreenPoint(world));
    }
    // Counts over the whole log, which this test does not clear, so the numbers compared below are
    // totals since the start.
    size_t Baskets() const { return static_cast<size_t>(std::count(log.Info().begin(), log.Info().end(), "OnBASKET")); }
};
} // namespace

TEST_F(DecoyTest, AThrowAtADecoyMissesAndThePlayerStays) {
    test::ShippedLevels shipped;
    auto first = shipped.FirstLevelOpeningWith(test::Carries<LoseHoop>);
    if (!first) GTEST_SKIP() << "no level of data/ opens with a decoy";
    // Written before the scene is loaded, so that the level built is the one picked here; the Id
    // check below confirms it.
    engine::Platform::Prefs().SetInt(LevelManager::LEVEL_KEY, static_cast<int>(*first));
    LoadScene();
    auto& levels = LevelManager::Instance();
    ASSERT_TRUE(FramesUntil(LevelBuilt, 120));
    ASSERT_EQ(levels.CurrentLevelData()->Id, shipped.Id(*first));
    Asset<VoidEventSO>("channels/start").Invoke();
    auto* player = levels.LevelRoot()->GetComponentInChildren<Player>();
    auto* model = levels.CurrentLevelModel();
    // A tap counts as a fair try only once the player has arrived and has stopped turning.
    ASSERT_TRUE(FramesUntil([&] { return !player->MovingToNextPlatform() && !player->LookingAt(); }, 300));
    ASSERT_EQ(model->CurrentPlatform(), 1);
    auto& platform = model->PlatformAt(1).Object();
    auto* decoy = platform.GetComponentInChildren<LoseHoop>();
    auto* hoop = platform.GetComponentInChildren<WinHoop>();
    ASSERT_TRUE(decoy && hoop);

    Tap(AimAt(*decoy));
    Frames(150); // the throw, its flight and the ball at rest
    // One child here proves that a ball was thrown, so zero baskets means a miss and not an
    // ignored tap.
    EXPECT_EQ(player->Projectiles()->ChildCount(), 1u);
    EXPECT_EQ(Baskets(), 0u);
    EXPECT_EQ(model->CurrentPlatform(), 1);
    EXPECT_FALSE(player->MovingToNextPlatform());

    Tap(AimAt(*hoop));
    // The decoy left the total at 0, so 1 is the real hoop's basket alone.
    ASSERT_TRUE(FramesUntil([&] { return Baskets() == 1; }, 150));
    EXPECT_TRUE(FramesUntil([&] { return model->CurrentPlatform() == 2; }, 150));
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}
