#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/TweenPlayer.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/combat/Enemy.h"
#include "game/combat/Hoop.h"
#include "game/combat/Player.h"
#include "game/combat/WinHoop.h"
#include "game/foundation/channels/VoidEventSO.h"
#include "game/foundation/helpers/TriggerColliderActions.h"
#include "game/level/LaunchData.h"
#include "game/level/Platform.h"
#include "tests/support/CombatFixture.h"

using namespace hoophop;

namespace {

// Where the player's hand is when it stands on a waypoint.
constexpr glm::vec3 HAND{0.0f, 2.2f, -0.3f};

struct HoopFixture : test::CombatFixture {
    int baskets = 0;
    // The hoop's "Basket" count as the channel's listeners saw it, one entry per basket.
    std::vector<int> basketAnimationsSeenByListeners;
    engine::Animator* watched = nullptr;

    void SetUp() override {
        InstallConfig();
        Asset<VoidEventSO>("channels/basket").AddListener(engine::Callback<>::Free([this] {
            ++baskets;
            basketAnimationsSeenByListeners.push_back(watched ? watched->TriggerCount("Basket") : -1);
        }));
    }
    static int BasketAnimations(const engine::SceneObject& hoop) {
        return hoop.GetComponent<engine::Animator>()->TriggerCount("Basket");
    }
};

std::vector<std::string> PlatformTemplates() {
    std::vector<std::string> out;
    for (const auto& e :
         std::filesystem::directory_iterator(std::filesystem::path(HOOPHOP_SOURCE_DIR) / "data/templates/platforms"))
        if (e.path().extension() == ".json") out.push_back(e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

// The two ends every level shares, as the levels configuration names them: nothing to throw at
// there. Every other platform carries a hoop.
bool Hoopless(const std::string& platform) {
    static const std::vector<std::string> ends = [] {
        const std::filesystem::path data = std::filesystem::path(HOOPHOP_SOURCE_DIR) / "data";
        auto read = [&](const std::string& path) {
            return nlohmann::json::parse(std::ifstream(data / (path + ".json")));
        };
        nlohmann::json levels = read(read("config/game")["fields"]["_levelsData"].get<std::string>())["fields"];
        std::vector<std::string> names;
        for (const char* end : {"_startPlatform", "_finishPlatform"})
            names.push_back(std::filesystem::path(levels[end].get<std::string>()).filename().string());
        return names;
    }();
    return std::find(ends.begin(), ends.end(), platform) != ends.end();
}

struct AuthoredPlatformTest : HoopFixture, ::testing::WithParamInterface<std::string> {};

} // namespace

// Every win target of every authored platform, thrown at from the hand on the platform's first
// waypoint with the solved launch, drops down through its own hoop's ring: one basket each. Its
// enemies are down first (a guard may stand in the way on purpose) and moving hoops hold still.
TEST_P(AuthoredPlatformTest, TheSolvedThrowAtEveryWinHoopScoresOnce) {
    auto& platform = Spawn("templates/platforms/" + GetParam(), {0.0f, 0.0f, 0.0f});
    Frames(2);
    for (auto* enemy : platform.GetComponentsInChildren<Enemy>()) enemy->Die();
    for (auto* tween : platform.GetComponentsInChildren<engine::TweenPlayer>())
        if (tween->Object().GetComponentInChildren<WinHoop>()) tween->Stop();
    Frames(90); // the dead lie down
    auto* model = platform.GetComponent<Platform>();
    ASSERT_NE(model, nullptr);
    ASSERT_FALSE(model->Waypoints().empty());
    auto hoops = platform.GetComponentsInChildren<Hoop>();
    auto targets = platform.GetComponentsInChildren<WinHoop>();
    if (Hoopless(GetParam())) {
        EXPECT_TRUE(hoops.empty());
        EXPECT_TRUE(targets.empty());
        return;
    }
    ASSERT_FALSE(hoops.empty()) << GetParam() << " has no hoop to throw at";
    // A hoop nobody can aim at can never be scored on.
    EXPECT_GE(targets.size(), hoops.size());

    glm::vec3 from = model->Waypoints()[0]->GetTransform().Position() + HAND;
    float gravity = Weapons().GravityShootHoop();
    for (size_t i = 0; i < targets.size(); ++i) {
        SCOPED_TRACE("win target " + std::to_string(i) + " of " + GetParam());
        auto* hoop = targets[i]->Object().GetComponentInParent<Hoop>();
        ASSERT_NE(hoop, nullptr);
        watched = hoop->Object().GetComponent<engine::Animator>();
        int before = baskets;
        LaunchData launch = LaunchData::Calculate(from, targets[i]->Position(), targets[i]->MAXYHight(), gravity);
        ASSERT_TRUE(launch.IsFinite());
        // A hoop at rest takes the throw it always took, to the last bit.
        LaunchData thrown = targets[i]->LaunchFrom(from, gravity);
        EXPECT_EQ(thrown.InitialVelocity, launch.InitialVelocity);
        EXPECT_EQ(thrown.TimeToTarget, launch.TimeToTarget);
        Ball(from, launch.InitialVelocity);
        // Flight time plus time to settle on the deck, where nothing may score again.
        Frames(static_cast<int>(launch.TimeToTarget * 60.0f) + 90);
        EXPECT_EQ(baskets - before, 1);
        EXPECT_EQ(BasketAnimations(hoop->Object()), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Platforms, AuthoredPlatformTest, ::testing::ValuesIn(PlatformTemplates()),
                         [](const auto& info) { return info.param; });

namespace {
// The platforms whose win hoop rides on a playing tween, read from data/.
std::vector<std::string> MovingHoopTemplates() {
    std::vector<std::string> out;
    for (const std::string& name : PlatformTemplates()) {
        std::string text = [&] {
            std::ifstream in(std::filesystem::path(HOOPHOP_SOURCE_DIR) / "data/templates/platforms" / (name + ".json"));
            return std::string(std::istreambuf_iterator<char>(in), {});
        }();
        if (text.find("\"TweenPlayer\"") != std::string::npos && text.find("templates/hoop") != std::string::npos)
            out.push_back(name);
    }
    return out;
}
struct MovingHoopTest : HoopFixture, ::testing::WithParamInterface<std::string> {};
} // namespace

// A tap at any moment of a moving hoop's ride scores: the throw, released a wind-up after the
// tap, leads the hoop to where its ride takes it by the ball's arrival.
TEST_P(MovingHoopTest, AThrowAtTenEvenlySpacedMomentsOfTheRideScoresEachTime) {
    auto& platform = Spawn("templates/platforms/" + GetParam(), {0.0f, 0.0f, 0.0f});
    Frames(2);
    for (auto* enemy : platform.GetComponentsInChildren<Enemy>()) enemy->Die();
    WinHoop* target = platform.GetComponentInChildren<WinHoop>();
    ASSERT_NE(target, nullptr);
    engine::TweenPlayer* ride = target->Object().GetComponentInParent<engine::TweenPlayer>();
    ASSERT_NE(ride, nullptr);
    ASSERT_TRUE(ride->IsPlaying() && target->Moving());
    float period = 0.0f;
    for (const auto& t : ride->tweens)
        period = std::max(period, (t.delay + t.duration) * (t.loop == engine::TweenLoop::PingPong ? 2.0f : 1.0f));
    ASSERT_GT(period, 0.0f);
    watched = target->Object().GetComponentInParent<Hoop>()->Object().GetComponent<engine::Animator>();
    glm::vec3 from = platform.GetComponent<Platform>()->Waypoints()[0]->GetTransform().Position() + HAND;
    float gravity = Weapons().GravityShootHoop();
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE("the tap at " + std::to_string(k) + "/10 of the ride of " + GetParam());
        ride->SetTime(period * static_cast<float>(k) / 10.0f);
        Frames(static_cast<int>(Player::RELEASE_DELAY_MS * 60 / 1000));
        int before = baskets;
        LaunchData launch = target->LaunchFrom(from, gravity);
        ASSERT_TRUE(launch.IsFinite());
        // It aims off where the hoop stands now, by the ride's own path.
        glm::vec3 arrival = target->PositionAfter(launch.TimeToTarget);
        EXPECT_GT(glm::distance(arrival, target->Position()), 0.0f);
        Projectile& ball = Ball(from, launch.InitialVelocity);
        Frames(static_cast<int>(launch.TimeToTarget * 60.0f) + 45);
        EXPECT_EQ(baskets - before, 1);
        engine.GetScene().Destroy(ball.Object());
        Frames(1);
    }
}

INSTANTIATE_TEST_SUITE_P(Platforms, MovingHoopTest, ::testing::ValuesIn(MovingHoopTemplates()),
                         [](const auto& info) { return info.param; });

// The guard on its pedestal stands in the way of the low throw: alive it takes the ball, and the
// same throw scores once it is down.
TEST_F(HoopFixture, TheGuardOfTheGuardedPlatformBlocksTheThrowUntilItIsDown) {
    auto& platform = Spawn("templates/platforms/guarded", {0.0f, 0.0f, 0.0f});
    Frames(2);
    auto* target = platform.GetComponentInChildren<WinHoop>();
    auto* guard = platform.GetComponentInChildren<Enemy>();
    ASSERT_TRUE(target && guard);
    glm::vec3 from = platform.GetComponent<Platform>()->Waypoints()[0]->GetTransform().Position() + HAND;
    LaunchData launch =
        LaunchData::Calculate(from, target->Position(), target->MAXYHight(), Weapons().GravityShootHoop());
    ASSERT_TRUE(launch.IsFinite());
    Ball(from, launch.InitialVelocity);
    Frames(120);
    EXPECT_EQ(baskets, 0);
    EXPECT_GT(guard->HitsOnHead() + guard->HitsOnBody(), 0);
    guard->Die();
    Frames(90);
    Ball(from, launch.InitialVelocity);
    Frames(120);
    EXPECT_EQ(baskets, 1);
}

TEST(AuthoredPlatforms, TheTableHoldsBothEndsAndAtLeastThreeHoopPlatforms) {
    // Guards the table above against an empty or renamed folder.
    auto all = PlatformTemplates();
    EXPECT_EQ(std::count_if(all.begin(), all.end(), Hoopless), 2);
    EXPECT_GE(std::count_if(all.begin(), all.end(), [](const std::string& p) { return !Hoopless(p); }), 3);
}

namespace {
// The ring's trigger of templates/hoop at the origin: centre (0, 2.88, 0), 0.7 wide, 0.14 high.
constexpr float RING_Y = 2.88f;
// The entries below are worked out for this pull.
constexpr float GRAVITY = 15.0f;

struct Entry {
    const char* name;
    glm::vec3 from;
    glm::vec3 velocity;
    bool gravity;
    bool isBall;
    int baskets; // every case enters the ring exactly once
};

struct HoopEntryTest : HoopFixture, ::testing::WithParamInterface<Entry> {};
} // namespace

TEST_P(HoopEntryTest, OnlyABallEnteringWhileFallingScores) {
    const Entry& c = GetParam();
    engine::Physics::SetGravity({0, -GRAVITY, 0});
    auto& hoop = Spawn("templates/hoop");
    watched = hoop.GetComponent<engine::Animator>();
    Frames(2);
    engine::Rigidbody* body = nullptr;
    if (c.isBall) {
        body = Ball(c.from, c.velocity).Body();
    } else {
        auto& thing = engine.GetScene().CreateObject("Crate");
        thing.GetTransform().SetPosition(c.from);
        thing.GetTransform().SetLocalScale(glm::vec3(0.28f));
        thing.AddComponent<engine::SphereCollider>();
        body = &thing.AddComponent<engine::Rigidbody>();
        body->SetVelocity(c.velocity);
    }
    body->SetUseGravity(c.gravity);
    int entries = 0;
    auto* ring = hoop.Find("Ring/Trigger")->GetComponent<TriggerColliderActions>();
    ring->TriggerEnter.Subscribe(
        RelayEvent<engine::Collider&>::CallType::Free([&](engine::SceneObject*, engine::Collider& other) {
            if (&other.Object() == &body->Object()) ++entries;
        }));
    Frames(120);
    EXPECT_EQ(entries, 1); // the body did go into the ring
    EXPECT_EQ(baskets, c.baskets);
    EXPECT_EQ(BasketAnimations(hoop), c.baskets);
    // The hoop's animation is triggered only after the channel's listeners have run.
    for (int seen : basketAnimationsSeenByListeners) EXPECT_EQ(seen, 0);
    EXPECT_TRUE(log.Errors().empty());
}

// The upward speed that rises `rise` before turning.
static float Up(float rise) { return std::sqrt(2.0f * GRAVITY * rise); }

INSTANTIATE_TEST_SUITE_P(
    Entries, HoopEntryTest,
    ::testing::Values(
        Entry{"BallDroppedFromAbove", {0, 4.0f, 0}, {0, 0, 0}, true, true, 1},
        Entry{"BallThrownUpThroughTheRingLandingBeside", {0, 1.5f, 0}, {0.7f, Up(2.1f), 0}, true, true, 0},
        Entry{"BallTurningInsideTheRingAndFallingOutTheBottom", {0, 1.5f, 0}, {0, Up(RING_Y - 1.5f), 0}, true, true, 0},
        Entry{"BallMovingLevelThroughTheRing", {-1.5f, RING_Y, 0}, {5.0f, 0, 0}, false, true, 0},
        Entry{"OtherBodyDroppedFromAbove", {0, 4.0f, 0}, {0, 0, 0}, true, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HoopFixture, EveryFallingEntryScores) {
    auto& hoop = Spawn("templates/hoop");
    watched = hoop.GetComponent<engine::Animator>();
    Frames(2);
    // Two balls in one ring.
    Ball({0.1f, 4.0f, 0}, {0, 0, 0});
    Frames(40);
    auto& second = Ball({-0.1f, 4.0f, 0}, {0, 0, 0});
    Frames(40);
    EXPECT_EQ(baskets, 2);
    // A ball that has left the ring and comes down into it again counts again.
    ASSERT_LT(second.GetTransform().Position().y, RING_Y - 0.5f);
    second.GetTransform().SetPosition({0, 4.0f, 0});
    second.Body()->SetVelocity({0, 0, 0});
    Frames(40);
    EXPECT_EQ(baskets, 3);
    EXPECT_EQ(BasketAnimations(hoop), 3);
}
