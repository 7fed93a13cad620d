#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/FieldAccess.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/SceneCamera.h"
#include "engine/time/Time.h"
#include "game/combat/LoseHoop.h"
#include "game/combat/Player.h"
#include "game/combat/WinHoop.h"
#include "game/foundation/channels/Vector3EventSO.h"
#include "game/foundation/channels/VoidEventSO.h"
#include "game/foundation/constants/Layers.h"
#include "game/level/LaunchData.h"
#include "game/play/LevelManager.h"
#include "tests/support/CombatFixture.h"

using namespace hoophop;

namespace {

// The whole game from data/, with the first level built and the player on the start platform.
struct ShootingTest : test::CombatFixture {
    Player* player = nullptr;
    LevelModel* model = nullptr;
    engine::Animator* left = nullptr;
    engine::Animator* right = nullptr;
    engine::SceneObject* handBall = nullptr;
    engine::SceneObject* shootPoint = nullptr;

    void SetUp() override {
        LoadScene();
        // The frame counts of the tests are written for this cooldown: 21 frames.
        Config().WeaponsData()._cooldownShootAgain = 0.35f;
        ASSERT_TRUE(FramesUntil([&] { return LevelBuilt(); }, 120));
        player = LevelManager::Instance().LevelRoot()->GetComponentInChildren<Player>();
        ASSERT_NE(player, nullptr);
        model = LevelManager::Instance().CurrentLevelModel();
        left = player->Object().Find("LeftHand")->GetComponent<engine::Animator>();
        right = player->Object().Find("RightHand")->GetComponent<engine::Animator>();
        handBall = player->Object().Find("RightHand/BallInHand");
        shootPoint = player->Object().Find("ShootPoint");
        ASSERT_TRUE(left && right && handBall && shootPoint);
    }
    // Raises the start channel and waits for the landing on the first level platform.
    void StartAndLand() {
        Asset<VoidEventSO>("channels/start").Invoke();
        ASSERT_TRUE(FramesUntil([&] { return !player->MovingToNextPlatform() && !player->LookingAt(); }, 300));
        ASSERT_EQ(model->CurrentPlatform(), 1);
    }
    // The win target of the platform the player stands on, or of another one.
    WinHoop& Target(int platform = -1) const {
        size_t index = static_cast<size_t>(platform < 0 ? model->CurrentPlatform() : platform);
        auto targets = model->PlatformAt(index).Object().GetComponentsInChildren<WinHoop>();
        if (targets.empty()) throw engine::Failure("the platform has no win target");
        return *targets.front();
    }
    static engine::SceneCamera& Camera() { return *engine::SceneCamera::Main(); }
    static glm::vec2 ScreenPoint(glm::vec3 world) { return glm::vec2(Camera().WorldToScreenPoint(world)); }
    // The screen point of the centre of an aim collider.
    static glm::vec2 AimAt(const engine::Component& aim) {
        auto* box = aim.Object().GetComponent<engine::BoxCollider>();
        return ScreenPoint(aim.GetTransform().TransformPoint(box ? box->Center() : glm::vec3(0.0f)));
    }
    // What the tap's ray meets on the Hoops layer within reach.
    std::optional<engine::RaycastHit> HoopUnder(glm::vec2 screen) {
        engine::Ray ray = Camera().ScreenPointToRay(screen);
        return engine::Physics::Raycast(ray.origin, ray.direction, Config().WeaponsData().MAXDistanceToShoot(),
                                        1u << Layers::HOOPS_INT);
    }
    size_t Balls() const { return player->Projectiles()->ChildCount(); }
    Projectile& LastBall() const {
        auto* o = player->Projectiles();
        return *o->GetChild(o->ChildCount() - 1).GetComponent<Projectile>();
    }
    int Count(const engine::Animator& a, const char* trigger) const { return a.TriggerCount(trigger); }
};

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace

TEST_F(ShootingTest, NothingIsThrownBeforeTheLevelStarts) {
    glm::vec2 at = AimAt(Target(1));
    Frames(30); // longer than the cooldown since the player was made
    Asset<Vector3EventSO>("channels/shoot").Event().Invoke(glm::vec3(at, 0.0f));
    Frames(20);
    EXPECT_EQ(Balls(), 0u);
    // The tap that starts the level from the menu is no throw either.
    Tap({40.0f, 40.0f});
    Frames(20);
    EXPECT_TRUE(player->InitializedLevel());
    EXPECT_EQ(Balls(), 0u);
    for (const char* t : {"NormalThrow", "HoopThrow"}) {
        EXPECT_EQ(Count(*left, t), 0) << t;
        EXPECT_EQ(Count(*right, t), 0) << t;
    }
    EXPECT_TRUE(handBall->ActiveSelf());
}

TEST_F(ShootingTest, ATapOnTheHoopThrowsTheSolvedArcAfterAHundredMillisecondsAndScores) {
    StartAndLand();
    WinHoop& target = Target();
    glm::vec2 at = AimAt(target);
    auto under = HoopUnder(at);
    ASSERT_TRUE(under);
    ASSERT_EQ(&under->collider->Object(), &target.Object());

    Tap(at);
    EXPECT_EQ(Count(*right, "HoopThrow"), 1);
    EXPECT_EQ(Count(*right, "NormalThrow"), 0);
    EXPECT_EQ(Count(*left, "NormalThrow"), 1);
    EXPECT_EQ(Count(*left, "HoopThrow"), 0);
    Frames(5);
    EXPECT_EQ(Balls(), 0u);
    EXPECT_TRUE(handBall->ActiveSelf());
    Frames(1); // 100 ms after the tap
    ASSERT_EQ(Balls(), 1u);
    Projectile& ball = LastBall();
    glm::vec3 from = shootPoint->GetTransform().Position();
    ExpectNear(ball.GetTransform().Position(), from, 1e-4f);
    LaunchData launch =
        LaunchData::Calculate(from, target.Position(), target.MAXYHight(), Config().WeaponsData().GravityShootHoop());
    ASSERT_TRUE(launch.IsFinite());
    ExpectNear(ball.Body()->Velocity(), launch.InitialVelocity, 1e-3f);
    EXPECT_FALSE(handBall->ActiveSelf());

    // The hand ball is back once the cooldown has passed since the release.
    Frames(20);
    EXPECT_FALSE(handBall->ActiveSelf());
    Frames(1);
    EXPECT_TRUE(handBall->ActiveSelf());

    ASSERT_TRUE(FramesUntil([&] { return log.HasInfo("OnBASKET"); }, 120));
    EXPECT_TRUE(FramesUntil([&] { return model->CurrentPlatform() == 2; }, 120));
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(ShootingTest, ABasketJumpsOnAfterThePauseAndBasketsMeanwhileAreIgnored) {
    StartAndLand();
    auto& basket = Asset<VoidEventSO>("channels/basket");
    auto baskets = [&] { return std::count(log.Info().begin(), log.Info().end(), "OnBASKET"); };
    basket.Invoke();
    basket.Invoke(); // during the pause
    EXPECT_EQ(baskets(), 1);
    EXPECT_TRUE(player->InBasket());
    int pause = static_cast<int>(std::lround(Config().GameplayData().TimeWaitingAfterMovingToNextPlatform() * 60.0f));
    // Raised between frames, the pause counts from the clock of the next frame.
    Frames(pause);
    EXPECT_FALSE(player->MovingToNextPlatform());
    Frames(1);
    ASSERT_TRUE(player->MovingToNextPlatform());
    basket.Invoke(); // during the jump
    EXPECT_EQ(baskets(), 1);
    ASSERT_TRUE(FramesUntil([&] { return !player->MovingToNextPlatform(); }, 120));
    EXPECT_EQ(model->CurrentPlatform(), 2);
    EXPECT_FALSE(player->InBasket());
    basket.Invoke(); // landed: the next basket counts
    EXPECT_EQ(baskets(), 2);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(ShootingTest, TapsWithinTheCooldownThrowNothingAndDoNotRestartIt) {
    StartAndLand();
    glm::vec2 at = AimAt(Target());
    Tap(at);
    Frames(6); // released in the last of these frames
    ASSERT_EQ(Balls(), 1u);
    Frames(9);
    Tap(at); // 10 frames after the release: too soon
    Frames(17);
    EXPECT_EQ(Balls(), 1u);
    EXPECT_EQ(Count(*right, "HoopThrow"), 1);
    // 28 frames after the release is past the cooldown counted from the release, though not
    // from the dropped tap.
    Tap(at);
    Frames(6);
    EXPECT_EQ(Balls(), 2u);
    EXPECT_EQ(Count(*right, "HoopThrow"), 2);
}

TEST_F(ShootingTest, ASecondTapBeforeTheReleaseThrowsASecondBall) {
    StartAndLand();
    glm::vec2 at = AimAt(Target());
    Tap(at);
    Frames(2);
    Tap(at); // the first ball has not left the hand: the cooldown has not restarted
    Frames(5);
    EXPECT_EQ(Balls(), 1u);
    Frames(1);
    EXPECT_EQ(Balls(), 2u);
    EXPECT_EQ(Count(*right, "HoopThrow"), 2);
    EXPECT_EQ(Count(*left, "NormalThrow"), 2);
}

TEST_F(ShootingTest, InSlowMotionTheHandBallIsBackBeforeTheNextThrowIsAllowed) {
    StartAndLand();
    glm::vec2 at = AimAt(Target());
    engine::Time::SetTimeScale(0.5f);
    Frames(1);
    Tap(at);
    Frames(5);
    EXPECT_EQ(Balls(), 0u);
    Frames(1); // the release waits real time
    ASSERT_EQ(Balls(), 1u);
    Frames(21); // so does the hand ball: 0.35 s of real time
    EXPECT_TRUE(handBall->ActiveSelf());
    Frames(8);
    Tap(at); // 30 frames after the release are only 0.25 s of game time
    Frames(10);
    EXPECT_EQ(Balls(), 1u);
    Frames(9);
    Tap(at); // 50 frames: 0.42 s of game time
    Frames(6);
    EXPECT_EQ(Balls(), 2u);
}

TEST_F(ShootingTest, AThrowWhosePlayerGoesBeforeTheReleaseEndsQuietly) {
    StartAndLand();
    engine::Handle<engine::SceneObject> projectiles(player->Projectiles());
    Tap(AimAt(Target()));
    Frames(2);
    engine.GetScene().Destroy(player->Object());
    Frames(10);
    ASSERT_TRUE(projectiles);
    EXPECT_EQ(projectiles->ChildCount(), 0u);
    EXPECT_TRUE(log.Errors().empty());
}

// The level makes its balls as it is built, switched off and with no body; a throw takes one and
// it comes to life among the projectiles, as a ball made then would. Past the last one, throws
// make their balls again.
TEST_F(ShootingTest, ThrowsTakeTheBallsMadeWithTheLevelAndMakeMoreOnceTheyRunOut) {
    engine::SceneObject* spares = player->SpareBalls();
    ASSERT_NE(spares, nullptr);
    ASSERT_EQ(spares->ChildCount(), Player::SPARE_BALLS);
    EXPECT_FALSE(spares->ActiveInHierarchy());
    for (engine::SceneObject* spare : spares->Children()) {
        ASSERT_NE(spare->GetComponent<Projectile>(), nullptr);
        EXPECT_EQ(spare->GetComponent<Projectile>()->Body(), nullptr) << "not yet created";
    }
    StartAndLand();
    Config().WeaponsData()._cooldownShootAgain = 0.0f;
    const glm::vec2 sky(20, 950);
    ASSERT_FALSE(HoopUnder(sky));
    const size_t throws = Player::SPARE_BALLS + 2;
    for (size_t i = 0; i < throws; ++i) {
        engine::SceneObject* next = spares->ChildCount() ? &spares->GetChild(spares->ChildCount() - 1) : nullptr;
        Tap(sky);
        Frames(8);
        ASSERT_EQ(Balls(), i + 1);
        Projectile& ball = LastBall();
        if (next) {
            EXPECT_EQ(&ball.Object(), next) << "throw " << i;
        }
        EXPECT_EQ(spares->ChildCount(), Player::SPARE_BALLS - std::min(i + 1, Player::SPARE_BALLS));
        ASSERT_TRUE(ball.Object().ActiveInHierarchy());
        ASSERT_NE(ball.Body(), nullptr);
        EXPECT_GT(glm::length(ball.Body()->Velocity()), 1.0f) << "throw " << i;
    }
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(ShootingTest, ATapOnEmptySkyThrowsStraightAtShootSpeedAlongTheTiltedRay) {
    StartAndLand();
    glm::vec2 sky{-1.0f};
    for (glm::vec2 candidate : {glm::vec2(20, 950), glm::vec2(520, 950), glm::vec2(270, 955), glm::vec2(20, 600)})
        if (!HoopUnder(candidate)) {
            sky = candidate;
            break;
        }
    ASSERT_GE(sky.x, 0.0f) << "no tap point free of hoops";
    glm::vec3 ray = glm::normalize(Camera().ScreenPointToRay(sky).direction);
    const WeaponsData& weapons = Config().WeaponsData();

    Tap(sky);
    EXPECT_EQ(Count(*right, "NormalThrow"), 1);
    EXPECT_EQ(Count(*left, "NormalThrow"), 1);
    EXPECT_EQ(Count(*right, "HoopThrow"), 0);
    EXPECT_EQ(Count(*left, "HoopThrow"), 0);
    Frames(6);
    ASSERT_EQ(Balls(), 1u);
    Projectile& ball = LastBall();
    ExpectNear(ball.GetTransform().Position(), shootPoint->GetTransform().Position(), 1e-4f);
    glm::vec3 v = ball.Body()->Velocity();
    EXPECT_NEAR(glm::length(v), weapons.ShootSpeed(), 1e-3f);
    // Turned by ShootLoseForce degrees about the player's right axis: the component along the axis
    // is kept, the rest turns by the angle, and a negative angle lifts the throw.
    glm::vec3 axis = glm::normalize(player->GetTransform().Right());
    glm::vec3 d = glm::normalize(v);
    EXPECT_NEAR(glm::dot(d, axis), glm::dot(ray, axis), 1e-4f);
    glm::vec3 rayAcross = glm::normalize(ray - glm::dot(ray, axis) * axis);
    glm::vec3 dAcross = glm::normalize(d - glm::dot(d, axis) * axis);
    float turn = glm::degrees(std::acos(std::clamp(glm::dot(rayAcross, dAcross), -1.0f, 1.0f)));
    EXPECT_NEAR(turn, std::abs(weapons.ShootLoseForce()), 0.05f);
    EXPECT_EQ(dAcross.y > rayAcross.y, weapons.ShootLoseForce() < 0.0f);
    EXPECT_FALSE(handBall->ActiveSelf());
}

namespace {
enum class AimKind { Bare, Win, Lose };
struct AimCase {
    const char* name;
    AimKind kind;
    float apex;
    bool arc;           // released along a solved arc (else at rest)
    size_t diagnostics; // lines written about a missing solution
};
struct AimTargetTest : ShootingTest, ::testing::WithParamInterface<AimCase> {};
} // namespace

// An aim collider of our own on the Hoops layer, in front of the real hoop.
TEST_P(AimTargetTest, TheAimColliderDecidesTheLaunch) {
    const AimCase& c = GetParam();
    StartAndLand();
    engine::Transform& me = player->GetTransform();
    glm::vec3 forward = glm::normalize(glm::vec3(me.Forward().x, 0.0f, me.Forward().z));
    auto& aim = engine.GetScene().CreateObject("TestAim", nullptr, false);
    aim.SetLayer(Layers::HOOPS_INT);
    aim.GetTransform().SetPosition(me.Position() + forward * 2.5f + glm::vec3(0, 3.0f, 0));
    auto& box = aim.AddComponent<engine::BoxCollider>();
    box.SetTrigger(true);
    box.SetSize(glm::vec3(0.8f));
    auto& winPoint = engine.GetScene().CreateObject("TestWinPoint");
    winPoint.GetTransform().SetPosition(me.Position() + forward * 4.0f + glm::vec3(0, 2.9f, 0));
    if (c.kind == AimKind::Win) {
        auto& win = aim.AddComponent<WinHoop>();
        engine::SetField(win, "_maxYHight", c.apex);
        engine::SetField(win, "_winPos", &winPoint);
    } else if (c.kind == AimKind::Lose) {
        engine::SetField(aim.AddComponent<LoseHoop>(), "_maxYHight", c.apex);
    }
    aim.SetActive(true);
    Frames(1);

    glm::vec2 at = ScreenPoint(aim.GetTransform().Position());
    auto under = HoopUnder(at);
    ASSERT_TRUE(under);
    ASSERT_EQ(&under->collider->Object(), &aim);
    Tap(at);
    Frames(5);
    size_t linesBefore = log.Info().size();
    Frames(1);
    ASSERT_EQ(Balls(), 1u);
    EXPECT_EQ(log.Info().size() - linesBefore, c.diagnostics);
    EXPECT_EQ(Count(*right, "HoopThrow"), 1);
    EXPECT_EQ(Count(*left, "NormalThrow"), 1);

    glm::vec3 from = shootPoint->GetTransform().Position();
    glm::vec3 to = c.kind == AimKind::Win ? winPoint.GetTransform().Position() : under->point;
    glm::vec3 expected(0.0f);
    if (c.arc) {
        LaunchData launch = LaunchData::Calculate(from, to, c.apex, Config().WeaponsData().GravityShootHoop());
        ASSERT_TRUE(launch.IsFinite());
        expected = launch.InitialVelocity;
    }
    ExpectNear(LastBall().Body()->Velocity(), expected, 1e-3f);
    EXPECT_TRUE(log.Errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Targets, AimTargetTest,
                         ::testing::Values(AimCase{"NeitherTarget", AimKind::Bare, 0.0f, false, 0},
                                           AimCase{"WinHoop", AimKind::Win, 3.0f, true, 0},
                                           AimCase{"WinHoopBelowItsTarget", AimKind::Win, 0.3f, false, 1},
                                           AimCase{"LoseHoop", AimKind::Lose, 3.0f, true, 0},
                                           AimCase{"LoseHoopBelowTheHitPoint", AimKind::Lose, 0.2f, false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {
struct ProjectileTest : test::CombatFixture {
    void SetUp() override { InstallConfig(); }
};
} // namespace

TEST_F(ProjectileTest, TheThreeWaysOfLaunchingABall) {
    Projectile& ball = Ball({0, 10, 0}, {3, 4, 0});
    ball.GetTransform().SetLocalRotation(glm::angleAxis(1.0f, glm::vec3(0, 1, 0)));
    Frames(1);
    // Straight: any previous motion is dropped and the direction is normalised.
    ball.Shoot({0, 0, 5}, 18.0f);
    ExpectNear(ball.Body()->Velocity(), {0, 0, 18}, 1e-5f);
    EXPECT_EQ(ball.GetTransform().LocalRotation(), glm::quat(1, 0, 0, 0));
    // At a hoop by direction and speed: taken as given, not normalised.
    ball.ShootToHoop(glm::vec3(0, 2, 1), 3.0f);
    ExpectNear(ball.Body()->Velocity(), {0, 6, 3}, 1e-5f);
    // At a hoop by a launch solution: its velocity; the flight time is not used.
    ball.ShootToHoop(LaunchData({1, 2, 3}, 99.0f));
    ExpectNear(ball.Body()->Velocity(), {1, 2, 3}, 1e-5f);
    EXPECT_NE(ball.Id(), Ball({5, 10, 0}, {0, 0, 0}).Id());
}
