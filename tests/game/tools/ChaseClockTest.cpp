#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/FieldAccess.h"
#include "game/combat/Enemy.h"
#include "game/combat/Player.h"
#include "game/foundation/channels/GameStateEventSO.h"
#include "game/foundation/channels/VoidEventSO.h"
#include "game/foundation/helpers/ContactEventBinding.h"
#include "game/tools/ChaseClock.h"
#include "tests/support/CombatFixture.h"

namespace hoophop {

// Platforms put together in code: a root, its start and finish points and one waypoint.
class PlatformBuilder {
public:
    static Platform& Make(engine::Scene& scene, const std::string& name, glm::vec3 waypoint) {
        engine::SceneObject& root = scene.CreateObject(name);
        auto& platform = root.AddComponent<Platform>();
        platform._startPlatform = &scene.CreateObject("Start", &root);
        platform._finishPlatform = &scene.CreateObject("Finish", &root);
        engine::SceneObject& w0 = scene.CreateObject("W0", &root);
        w0.GetTransform().SetPosition(waypoint);
        platform._startPlatform->GetTransform().SetPosition(waypoint - glm::vec3(0, 0, 1));
        platform._finishPlatform->GetTransform().SetPosition(waypoint + glm::vec3(0, 0, 1));
        platform._waypoints.push_back(&w0);
        return platform;
    }
};

namespace {

constexpr float FRAME = 1.0f / 60.0f;

struct ChaseClockFixture : test::CombatFixture {
    void SetUp() override { InstallConfig(); }
    // A level of three platforms: the player comes from far behind, lands on the origin, and
    // an enemy of the real template stands `ahead` units in front of the landing.
    std::vector<ChaseClock::Placed> Chain(float ahead, Enemy** enemy = nullptr) {
        auto& scene = engine.GetScene();
        Platform& from = PlatformBuilder::Make(scene, "From", {0, 0, -30});
        Platform& here = PlatformBuilder::Make(scene, "Here", {0, 0, 0});
        Platform& last = PlatformBuilder::Make(scene, "Last", {0, 0, 30});
        engine::SceneObject& e = Spawn("templates/enemy", {0, 0, ahead});
        e.SetParent(&here.Object());
        if (enemy) *enemy = e.GetComponent<Enemy>();
        return {{&from, glm::vec3(0)}, {&here, glm::vec3(0)}, {&last, glm::vec3(0)}};
    }
    // Seconds of play, with the player standing on the landing from the first frame, until the
    // enemy's reach raises the fail channel; infinite when it has not within `limit` seconds.
    float LiveChase(float limit) {
        int fails = 0;
        Asset<VoidEventSO>("channels/fail").AddListener(engine::Callback<>::Free([&] { ++fails; }));
        Floor({0, -0.5f, 0}, {40, 1, 80});
        Spawn("templates/player", {0, 0, 0});
        Asset<GameStateEventSO>("channels/game_state").Invoke(GameState::INGAME);
        int frames = 0;
        if (!FramesUntil([&] { return ++frames, fails > 0; }, static_cast<int>(limit / FRAME))) return INFINITY;
        return static_cast<float>(frames - 1) * FRAME;
    }
};

struct DistanceCase {
    const char* name;
    float ahead;
};
struct ChaseClockLiveTest : ChaseClockFixture, ::testing::WithParamInterface<DistanceCase> {};

} // namespace

// The clock promises no more time than a real chase gives, and is not far below it.
TEST_P(ChaseClockLiveTest, IsTheLeastTimeARealChaseGives) {
    std::vector<ChaseClock::Placed> chain = Chain(GetParam().ahead);
    std::vector<ChaseClock::Chaser> clock = ChaseClock(Gameplay()).Measure(chain);
    ASSERT_EQ(clock.size(), 1u);
    EXPECT_EQ(clock[0].woken, 1u);
    EXPECT_FALSE(clock[0].beforeJump);
    float live = LiveChase(30.0f);
    ASSERT_TRUE(std::isfinite(live));
    EXPECT_LE(clock[0].seconds, live + FRAME);
    EXPECT_GE(clock[0].seconds, live - 0.35f);
}

INSTANTIATE_TEST_SUITE_P(Distances, ChaseClockLiveTest,
                         ::testing::Values(DistanceCase{"Near", 3.0f}, DistanceCase{"Middle", 5.0f},
                                           DistanceCase{"AtTheEdgeOfTheDetectors", 7.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChaseClockFixture, EachUnitFartherAddsAUnitOverTheChaseSpeed) {
    Enemy* enemy = nullptr;
    auto chain = Chain(4.0f, &enemy);
    float near = ChaseClock(Gameplay()).Measure(chain).at(0).seconds;
    enemy->Object().GetTransform().SetPosition({0, 0, 6});
    float far = ChaseClock(Gameplay()).Measure(chain).at(0).seconds;
    // The wake comes a little earlier on the jump for the farther one, never later.
    EXPECT_NEAR(far - near, 2.0f / Gameplay().SpeedChasing(), 0.2f);
    EXPECT_GT(far, near);
}

// Enemies that cannot end the level are no clock: out of the detectors' reach, a guard that
// only defends, a chaser whose reach is disarmed.
TEST_F(ChaseClockFixture, LeavesOutEnemiesThatNeverEndTheLevel) {
    Enemy* enemy = nullptr;
    auto far = Chain(20.0f, &enemy);
    EXPECT_TRUE(ChaseClock(Gameplay()).Measure(far).empty());
    enemy->Object().GetTransform().SetPosition({0, 0, 4});
    ASSERT_EQ(ChaseClock(Gameplay()).Measure(far).size(), 1u);
    engine::SetField(*enemy, "_follows", false);
    EXPECT_TRUE(ChaseClock(Gameplay()).Measure(far).empty());
    engine::SetField(*enemy, "_follows", true);
    for (auto* b : enemy->Object().GetComponentsInChildren<ContactEventBinding>(true)) b->Disarm();
    EXPECT_TRUE(ChaseClock(Gameplay()).Measure(far).empty());
}

// A chaser in reach of the player standing on the platform before wakes before the jump.
TEST_F(ChaseClockFixture, AChaserAwakeBeforeTheJumpIsFlagged) {
    Enemy* enemy = nullptr;
    auto chain = Chain(4.0f, &enemy);
    enemy->Object().GetTransform().SetPosition({0, 0, -27});
    auto clock = ChaseClock(Gameplay()).Measure(chain);
    ASSERT_EQ(clock.size(), 1u);
    EXPECT_TRUE(clock[0].beforeJump);
}

} // namespace hoophop
