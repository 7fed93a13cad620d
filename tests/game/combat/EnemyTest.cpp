/*
 * Follows an enemy from its spawn through discovery, the wait, the chase and the hits it takes to
 * its death, its fall or its reaching the player. Each test spawns what it needs from the
 * templates, sets the gameplay values it depends on and then steps a fixed number of frames or
 * waits for a condition with a frame limit. Results are read from the enemy's counters, the
 * positions of its nodes, the trigger counts of its animator and the lines it logs. Those log
 * lines are therefore part of what is tested: changing their wording breaks these tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/FieldAccess.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RagdollController.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Time.h"
#include "game/combat/Enemy.h"
#include "game/combat/Player.h"
#include "game/foundation/channels/GameStateEventSO.h"
#include "game/foundation/channels/VoidEventSO.h"
#include "tests/support/CombatFixture.h"

using namespace hoophop;

namespace {

// The whole line logged when the enemy's detector wakes it. Tests that count discoveries match
// only the start of the line, so a wake caused by a node of another name would be counted too and
// give itself away.
constexpr const char* DISCOVERED = "START FOLLOWING Detector";
constexpr const char* HIPS = "Mover/Character/Ragdoll/Hips";
constexpr const char* SPINE = "Mover/Character/Ragdoll/Hips/Spine";
constexpr const char* HEAD = "Mover/Character/Ragdoll/Hips/Spine/Head";

struct EnemyFixture : test::CombatFixture {
    void SetUp() override {
        // The configuration has to be installed first, because the thresholds are then changed on
        // top of it.
        InstallConfig();
        // The hit tables below are written for these thresholds.
        Gameplay()._numHitsOnHeadToDie = 2;
        Gameplay()._numHitsOnBodyToDie = 3;
    }
    Enemy& SpawnEnemy(glm::vec3 at) { return *Spawn("templates/enemy", at).GetComponent<Enemy>(); }
    Player& SpawnPlayer(glm::vec3 at) { return *Spawn("templates/player", at).GetComponent<Player>(); }
    // Throws with the path in the message when a node is absent, so a template whose hierarchy
    // changed ends the test with a readable reason instead of a null dereference.
    static engine::SceneObject& Node(const Enemy& e, const char* path) {
        auto* o = e.Object().Find(path);
        if (!o) throw engine::Failure(std::string("the enemy has no ") + path);
        return *o;
    }
    // The node that travels during a chase. Distances walked or fallen are measured here and not
    // on the enemy's root object.
    static engine::SceneObject& Mover(const Enemy& e) { return Node(e, "Mover"); }
    static engine::Animator& AnimatorOf(const Enemy& e) {
        return *Node(e, "Mover/Character").GetComponent<engine::Animator>();
    }
    // Searching backwards from position 0 can match only at the very start, so this is a "starts
    // with" test. It counts lines since the log was last cleared.
    size_t Lines(const std::string& prefix) const {
        return static_cast<size_t>(std::count_if(log.Info().begin(), log.Info().end(),
                                                 [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
    }
    bool Discovered() const { return log.HasInfo(DISCOVERED); }
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Waking and chasing

TEST_F(EnemyFixture, WakesOnlyWhenItsDetectorEntersThePlayersDetector) {
    // The slab is 1 high and centred at -0.5, so its top lies at y = 0, the height at which the
    // characters are placed.
    Floor({0, -0.5f, 0}, {40, 1, 40});
    SpawnPlayer({0, 0, 0});
    Enemy& enemy = SpawnEnemy({0, 0, 12});
    Frames(30);
    EXPECT_FALSE(Discovered());
    // Moved from 12 units away to 6: the first distance must leave it asleep, the second must wake
    // it within ten frames.
    enemy.Object().GetTransform().SetPosition({0, 0, 6});
    ASSERT_TRUE(FramesUntil([&] { return Discovered(); }, 10));
    // The limbs enter the player's detector too, but only the enemy detector wakes and logs.
    Frames(10);
    EXPECT_EQ(Lines("START FOLLOWING "), 1u);
    EXPECT_TRUE(log.Errors().empty());
}

namespace {
struct WaitCase {
    const char* name;
    float seconds;
    // Counted at 60 frames to the second of real time.
    int frames; // from the frame of discovery to the start of the chase
    float timeScale = 1.0f;
};
struct ChaseWaitTest : EnemyFixture, ::testing::WithParamInterface<WaitCase> {};
} // namespace

// The fraction of the wait is dropped: 1.9 s waits 60 frames just as 1.0 s does, 2.7 s waits 120,
// and 0.5 s does not wait at all.
TEST_P(ChaseWaitTest, OnlyWholeSecondsOfTheWaitCount) {
    Gameplay()._waitTimeToStartChasing = GetParam().seconds;
    engine::Time::SetTimeScale(GetParam().timeScale);
    Floor({0, -0.5f, 0}, {40, 1, 40});
    SpawnPlayer({0, 0, 0});
    Enemy& enemy = SpawnEnemy({0, 0, 5});
    ASSERT_TRUE(FramesUntil([&] { return Discovered(); }, 10));
    engine::Animator& animator = AnimatorOf(enemy);
    // With no whole second to wait, the chase has already begun by the frame in which the
    // discovery is seen, so there is nothing left to step through.
    if (GetParam().frames == 0) {
        EXPECT_TRUE(enemy.Following());
        EXPECT_EQ(animator.TriggerCount("Walk"), 1);
        return;
    }
    // Stops one frame short and then takes the last one, which pins the start exactly: for 120
    // frames the enemy must still stand after 119 and follow after one more.
    Frames(GetParam().frames - 1);
    EXPECT_FALSE(enemy.Following());
    EXPECT_EQ(animator.TriggerCount("Walk"), 0);
    Frames(1);
    EXPECT_TRUE(enemy.Following());
    EXPECT_EQ(animator.TriggerCount("Walk"), 1);
}

INSTANTIATE_TEST_SUITE_P(Waits, ChaseWaitTest,
                         ::testing::Values(WaitCase{"None", 0.0f, 0}, WaitCase{"HalfASecond", 0.5f, 0},
                                           WaitCase{"OneSecond", 1.0f, 60}, WaitCase{"OnePointNine", 1.9f, 60},
                                           WaitCase{"TwoPointSeven", 2.7f, 120},
                                           // The wait is real time, whatever the game's speed.
                                           WaitCase{"OneSecondInSlowMotion", 1.0f, 60, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyFixture, ChasesStraightAtThePlayerAtTheChaseSpeed) {
    Gameplay()._waitTimeToStartChasing = 0.0f;
    Floor({0, -0.5f, 0}, {40, 1, 40});
    Player& player = SpawnPlayer({0, 0, 0});
    // Placed off both axes, 5 units from the player, so the walk has to combine x and z in the
    // ratio 3 to 4; a chase along one axis would fail the direction check.
    Enemy& enemy = SpawnEnemy({3, 0, 4});
    ASSERT_TRUE(FramesUntil([&] { return enemy.Following(); }, 10));
    glm::vec3 start = Mover(enemy).GetTransform().Position();
    Frames(60);
    glm::vec3 end = Mover(enemy).GetTransform().Position();
    // Sixty frames make one second, so the distance covered is the speed itself. This holds only
    // while the walk is too short to bring the enemy to its stopping distance.
    EXPECT_NEAR(glm::distance(start, end), Gameplay().SpeedChasing(), 0.01f);
    glm::vec3 toPlayer = glm::normalize(player.GetTransform().Position() - start);
    EXPECT_GT(glm::dot(glm::normalize(end - start), toPlayer), 0.9999f);
    EXPECT_NEAR(end.y, 0.0f, 1e-3f); // on the ground all the way (the ground ray's float noise aside)
    EXPECT_GT(glm::dot(Mover(enemy).GetTransform().Forward(), toPlayer), 0.9999f);
}

TEST_F(EnemyFixture, NothingIsLeftRunningWhenTheEnemyOrThePlayerGoes) {
    Gameplay()._waitTimeToStartChasing = 2.0f;
    Floor({0, -0.5f, 0}, {40, 1, 40});
    Player& player = SpawnPlayer({0, 0, 0});
    Enemy& waiting = SpawnEnemy({0, 0, 5});
    Enemy& chaser = SpawnEnemy({-3, 0, 4});
    ASSERT_TRUE(FramesUntil([&] { return Lines("START FOLLOWING ") == 2; }, 10));
    // One enemy goes during its wait; the other's player goes during the chase.
    engine.GetScene().Destroy(waiting.Object());
    // Longer than the 120 frames of the wait, so the time at which the destroyed enemy would have
    // started its chase passes as well. Anything still running for it would get its chance to log
    // an error.
    Frames(150);
    ASSERT_TRUE(chaser.Following());
    engine.GetScene().Destroy(player.Object());
    // One frame for the chaser to notice that the player is gone; the position it must keep is
    // taken after that.
    Frames(1);
    glm::vec3 at = Mover(chaser).GetTransform().Position();
    Frames(30);
    glm::vec3 now = Mover(chaser).GetTransform().Position();
    // Height is left out because the comparison is exact and the ground ray may shift y by float
    // noise.
    EXPECT_EQ(glm::vec2(now.x, now.z), glm::vec2(at.x, at.z)); // it stops where it was
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(EnemyFixture, TheSpeedParameterIsTheChaseSpeed) {
    Enemy& enemy = SpawnEnemy({0, 0, 5});
    // No player is spawned, so the parameter has to be set without any discovery or chase.
    Frames(1);
    EXPECT_FLOAT_EQ(AnimatorOf(enemy).GetFloat("Speed"), Gameplay().SpeedChasing());
}

TEST_F(EnemyFixture, AGuardDefendsAtEveryDiscoveryAndNeverChases) {
    // With no wait a chaser would set off at discovery, so the 120 still frames below cannot be
    // mistaken for a long wait.
    Gameplay()._waitTimeToStartChasing = 0.0f;
    Floor({0, -0.5f, 0}, {60, 1, 60});
    SpawnPlayer({0, 0, 0});
    Enemy& guard = SpawnEnemy({0, 0, 5});
    // Changed before the first frame runs, so the enemy is a guard from its first discovery on.
    engine::SetField(guard, "_follows", false);
    ASSERT_TRUE(FramesUntil([&] { return Discovered(); }, 10));
    glm::vec3 at = Mover(guard).GetTransform().Position();
    Frames(120);
    EXPECT_FALSE(guard.Following());
    EXPECT_EQ(Mover(guard).GetTransform().Position(), at);
    // Out of reach and back again: a second discovery, a second defence.
    guard.Object().GetTransform().SetPosition({0, 0, 20});
    // Time for the two detectors to part. Without frames between the moves the overlap might never
    // end, and there would be no second entry to react to.
    Frames(10);
    guard.Object().GetTransform().SetPosition({0, 0, 5});
    Frames(10);
    EXPECT_EQ(Lines("START FOLLOWING "), 2u);
    engine::Animator& animator = AnimatorOf(guard);
    EXPECT_EQ(animator.TriggerCount("Defend"), 2);
    EXPECT_EQ(animator.TriggerCount("Walk"), 0);
    EXPECT_FALSE(guard.Following());
}

// ---------------------------------------------------------------------------------------------
// Hits, counted through the relays' handlers with exact ball speeds

namespace {
enum class Where { Head, Body };
struct Hit {
    Where part;
    // Hits with the same index share one ball and so one Id, which is how the table tells a
    // repeated ball from a new one.
    int ball;    // which ball of the test
    float speed; // its speed at the contact
};
struct HitCase {
    const char* name;
    std::vector<Hit> hits;
    // currentHead is the stage counter and shownHead the index of the one visible model out of
    // three. They part when the counter passes the last index: at 3 the model shown is still
    // number 2.
    int headHits, bodyHits, currentHead, shownHead;
    bool dead;
    // Can exceed one, because every further head hit on a dead enemy calls the callback again.
    int deaths; // calls of the die callback
};
constexpr float FAST = 15.0f;
// Exactly on the body's limit: a body hit needs more than this, while a head hit at this speed
// already counts.
constexpr float AT_LIMIT = 10.0f;

struct EnemyHitTest : EnemyFixture, ::testing::WithParamInterface<HitCase> {
    // A ball far away, floating, with exactly `speed` along x.
    Projectile& BallAt(int index, float speed) {
        // Balls stand 2 units apart from x = 20 on, so number 3 is at x = 26. None touches another
        // or the enemy at x = 0, and the contacts made by hand below are the only ones.
        auto& b = Ball({20.0f + 2.0f * index, 5.0f, 0.0f}, {speed, 0.0f, 0.0f});
        b.Body()->SetUseGravity(false);
        return b;
    }
};
} // namespace

TEST_P(EnemyHitTest, CountsHitsAsTheTableSays) {
    const HitCase& c = GetParam();
    Enemy& enemy = SpawnEnemy({0, 0, 5});
    int deaths = 0;
    enemy.DieAction = [&] { ++deaths; };
    std::vector<engine::SceneObject*> heads;
    for (int i = 0; i < 3; ++i)
        heads.push_back(&Node(enemy, (std::string(HEAD) + "/Stage" + std::to_string(i)).c_str()));
    Frames(1);
    // The list grows until it holds the index asked for: indices 0, 0 make one ball, and 0, 1, 2,
    // 3 make four.
    std::vector<Projectile*> balls;
    for (const Hit& h : c.hits)
        while (static_cast<int>(balls.size()) <= h.ball) balls.push_back(&BallAt(static_cast<int>(balls.size()), FAST));
    Frames(1);
    // Drops whatever the spawning logged, so that the line counts below start from zero.
    log.Clear();

    engine::SceneObject* head = &Node(enemy, HEAD);
    engine::SceneObject* spine = &Node(enemy, SPINE);
    int counted = 0;
    for (const Hit& h : c.hits) {
        Projectile& ball = *balls[static_cast<size_t>(h.ball)];
        // Set anew before each contact, since one ball may come back at another speed, as in the
        // case that hits at 10 and then at 15.
        ball.Body()->SetVelocity({h.speed, 0.0f, 0.0f});
        // Compared exactly on purpose: a rounding error just above 10 would turn the contact at
        // the limit into a counted hit.
        ASSERT_EQ(glm::length(ball.Body()->Velocity()), h.speed);
        engine::Collision contact;
        contact.otherObject = &ball.Object();
        contact.rigidbody = ball.Body();
        contact.relativeVelocity = -ball.Body()->Velocity();
        int before = enemy.HitsOnBody();
        if (h.part == Where::Head) enemy.OnHeadCollisionEnter(head, contact);
        else enemy.OnBodyCollisionEnter(spine, contact);
        // Only body hits raise this count, so the check of the total after the loop also proves
        // that head hits log nothing.
        if (enemy.HitsOnBody() != before) {
            ++counted;
            // Exactly two lines per counted body hit: the ball, then the body part.
            ASSERT_EQ(log.Info().size(), static_cast<size_t>(2 * counted));
            EXPECT_EQ(log.Info()[log.Info().size() - 2], "BALL ID " + std::to_string(ball.Id()));
            EXPECT_EQ(log.Info().back(), "SENDER Spine");
        }
    }
    EXPECT_EQ(log.Info().size(), static_cast<size_t>(2 * counted)); // ignored contacts write nothing
    EXPECT_EQ(enemy.HitsOnHead(), c.headHits);
    EXPECT_EQ(enemy.HitsOnBody(), c.bodyHits);
    EXPECT_EQ(enemy.CurrentHead(), c.currentHead);
    EXPECT_EQ(enemy.Dead(), c.dead);
    EXPECT_EQ(deaths, c.deaths);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(heads[static_cast<size_t>(i)]->ActiveSelf(), i == c.shownHead) << "head stage " << i;
}

// A hit that does not kill moves the head on by one stage, whichever part it lands on; a killing
// hit does not. In the last case the head hit gives stage 1, the same ball on the body still
// counts and gives 2, and a second ball gives 3, shown as model 2. With one head hit of 2 and two
// body hits of 3 the enemy lives. Three body hits instead end at stage 2, since the third one
// kills.
INSTANTIATE_TEST_SUITE_P(
    Hits, EnemyHitTest,
    ::testing::Values(
        HitCase{
            "SameBallTwiceOnTheBodyCountsOnce", {{Where::Body, 0, FAST}, {Where::Body, 0, FAST}}, 0, 1, 1, 1, false, 0},
        HitCase{
            "SameBallTwiceOnTheHeadCountsTwice", {{Where::Head, 0, FAST}, {Where::Head, 0, FAST}}, 2, 0, 1, 1, true, 1},
        HitCase{"TenUnitsPerSecondIsNotABodyHit", {{Where::Body, 0, AT_LIMIT}}, 0, 0, 0, 0, false, 0},
        HitCase{"TenUnitsPerSecondIsAHeadHit", {{Where::Head, 0, AT_LIMIT}}, 1, 0, 1, 1, false, 0},
        HitCase{"ASlowContactDoesNotUseTheBallUp",
                {{Where::Body, 0, AT_LIMIT}, {Where::Body, 0, FAST}},
                0,
                1,
                1,
                1,
                false,
                0},
        HitCase{"DeadIgnoresTheBodyButCountsTheHead",
                {{Where::Head, 0, FAST}, {Where::Head, 1, FAST}, {Where::Body, 2, FAST}, {Where::Head, 3, FAST}},
                3,
                0,
                1,
                1,
                true,
                2},
        HitCase{"PastTheLastStageTheLastHeadStays",
                {{Where::Body, 0, FAST}, {Where::Body, 1, FAST}, {Where::Head, 2, FAST}},
                1,
                2,
                3,
                2,
                false,
                0},
        HitCase{"TheKillingBodyHitKeepsTheStage",
                {{Where::Body, 0, FAST}, {Where::Body, 1, FAST}, {Where::Body, 2, FAST}},
                0,
                3,
                2,
                2,
                true,
                1},
        HitCase{"HeadAndBodyCountApartButShareTheStage",
                {{Where::Head, 0, FAST}, {Where::Body, 0, FAST}, {Where::Body, 1, FAST}},
                1,
                2,
                3,
                2,
                false,
                0}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {
struct ThrowCase {
    const char* name;
    glm::vec3 from; // the ball flies along +z at 18 units/s, at the enemy standing at z = 5
    int headHits, bodyHits;
};
struct EnemyThrowTest : EnemyFixture, ::testing::WithParamInterface<ThrowCase> {};
} // namespace

// Real balls in the real world: the relays route the contact and the ragdoll is knocked off
// balance. The body reads the ball's speed after the contact, so a ball stopped dead by the
// body does no damage, while one that grazes it keeps its speed and does.
TEST_P(EnemyThrowTest, AThrownBallCountsWhereItHits) {
    const ThrowCase& c = GetParam();
    Floor({0, -0.5f, 0}, {40, 1, 40});
    Enemy& enemy = SpawnEnemy({0, 0, 5});
    Frames(2);
    Ball(c.from, {0, 0, 18});
    // At 18 units a second the 3 units from z = 2 to z = 5 take about 10 frames, so the contact
    // and what follows it fit into 30.
    Frames(30);
    EXPECT_EQ(enemy.HitsOnHead(), c.headHits);
    EXPECT_EQ(enemy.HitsOnBody(), c.bodyHits);
    EXPECT_EQ(Lines("BALL ID "), static_cast<size_t>(c.bodyHits));
    EXPECT_EQ(Lines("SENDER "), static_cast<size_t>(c.bodyHits));
    // One counted hit is not enough to kill, so each hit adds exactly one stage.
    EXPECT_EQ(enemy.CurrentHead(), c.headHits + c.bodyHits);
    // Expected once per throw, however many limbs the ball touches on its way.
    EXPECT_EQ(Lines("LoseBalance"), 1u);
    auto& ragdoll = *Node(enemy, "Mover/Character/Ragdoll").GetComponent<engine::RagdollController>();
    EXPECT_TRUE(ragdoll.OffBalance());
    Frames(90); // past the recovery
    EXPECT_FALSE(ragdoll.OffBalance());
    EXPECT_EQ(Lines("RegainBalance"), 1u);
    EXPECT_TRUE(log.Errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Throws, EnemyThrowTest,
                         ::testing::Values(ThrowCase{"AtTheHead", {0, 2.2f, 2}, 1, 0},
                                           ThrowCase{"GrazingTheHips", {0.3f, 1.05f, 3.5f}, 0, 1},
                                           ThrowCase{"StraightIntoTheChest", {0, 1.6f, 2}, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Death and removal

TEST_F(EnemyFixture, DyingLetsTheBodyCollapseInTheDeadMaterial) {
    Floor({0, -0.5f, 0}, {40, 1, 40});
    Enemy& enemy = SpawnEnemy({0, 0, 5});
    auto& ragdoll = *Node(enemy, "Mover/Character/Ragdoll").GetComponent<engine::RagdollController>();
    // The skin is found by the name "Mesh", which the renderers of the head stages do not carry.
    // The count of six guards against a renamed node, which would leave the material check with
    // nothing to look at.
    std::vector<engine::MeshRenderer*> skin;
    for (auto* r : enemy.Object().GetComponentsInChildren<engine::MeshRenderer>())
        if (r->Object().Name() == "Mesh") skin.push_back(r);
    ASSERT_EQ(skin.size(), 6u);
    auto* headModel = Node(enemy, (std::string(HEAD) + "/Stage0").c_str()).GetComponent<engine::MeshRenderer>();
    // Remembered before the death, so that the head can be shown to keep its own material.
    engine::MaterialAsset* headMaterial = headModel->SharedMaterials().at(0).Get();
    engine::SceneObject& hips = Node(enemy, HIPS);
    Frames(30);
    float standing = hips.GetTransform().Position().y;
    EXPECT_NEAR(standing, 1.0f, 1e-4f); // alive, it stands where the character holds it

    enemy.Die();
    EXPECT_TRUE(ragdoll.IsDead());
    for (auto& limb : ragdoll.limbs) {
        ASSERT_TRUE(limb.body);
        // A kinematic limb would not fall under gravity, so a single one left that way could hold
        // the body up.
        EXPECT_FALSE(limb.body->IsKinematic()) << limb.body->Object().Name();
    }
    engine::MaterialAsset* dead = Gameplay().DeadMAterial();
    ASSERT_NE(dead, nullptr);
    for (auto* r : skin)
        for (const auto& slot : r->SharedMaterials()) EXPECT_EQ(slot.Get(), dead) << r->Object().Parent()->Name();
    EXPECT_EQ(headModel->SharedMaterials().at(0).Get(), headMaterial); // the head model is not skin

    float previous = standing;
    // Checked frame by frame, because a body pulled back up for a moment by the animation would go
    // unnoticed if only the final height were read.
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        float y = hips.GetTransform().Position().y;
        EXPECT_LE(y, previous + 1e-4f) << "frame " << i;
        previous = y;
    }
    Frames(80);
    EXPECT_LT(hips.GetTransform().Position().y, standing - 0.3f);
    EXPECT_TRUE(log.Errors().empty());
}

// The walk animation moves the hips; once dead, the body is no longer the animation's.
TEST_F(EnemyFixture, AChaserKilledMidStrideCollapsesWhereItStood) {
    Gameplay()._waitTimeToStartChasing = 0.0f;
    Floor({0, -0.5f, 0}, {40, 1, 40});
    SpawnPlayer({0, 0, 0});
    Enemy& enemy = SpawnEnemy({0, 0, 6});
    engine::SceneObject& hips = Node(enemy, HIPS);
    ASSERT_TRUE(FramesUntil([&] { return enemy.Following(); }, 10));
    Frames(45);
    glm::vec3 where = hips.GetTransform().Position();
    // Also gives the last check its force: the hips are now below z = 5.5, so the limit there is
    // under 5.6, and a body put back at its starting place, z = 6, would exceed it.
    ASSERT_LT(where.z, 5.5f); // it has walked
    enemy.Die();
    Frames(90);
    glm::vec3 fallen = hips.GetTransform().Position();
    EXPECT_LT(fallen.y, where.y - 0.3f);
    // It may stumble on with its momentum, never back towards where the enemy was placed.
    EXPECT_LT(fallen.z, where.z + 0.1f);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(EnemyFixture, ChasersThatFallOffThePlatformAreRemovedAndAGuardIsNot) {
    Gameplay()._waitTimeToStartChasing = 0.0f;
    // The player stands off the deck's near edge (z = 3); the guard stands beside the deck.
    Floor({0, -0.5f, 8}, {6, 1, 10});
    SpawnPlayer({0, 0, 0});
    // The deck spans x from -3 to 3 and z from 3 to 13. Both chasers start on it and walk off its
    // edge at z = 3, while the guard at x = 4 has no floor under it from the start.
    Enemy& chaser = SpawnEnemy({0, 0, 6});
    Enemy& deadChaser = SpawnEnemy({-1.5f, 0, 6});
    Enemy& guard = SpawnEnemy({4, 0, 4});
    engine::SetField(guard, "_follows", false);
    int removals = 0;
    chaser.DieAction = [&] { ++removals; };
    // Handles turn null when their object is destroyed. The plain references above must not be
    // used after that point.
    engine::Handle<engine::SceneObject> chaserObject(&chaser.Object());
    engine::Handle<engine::SceneObject> guardObject(&guard.Object());
    engine::Handle<engine::SceneObject> guardMover(&Mover(guard));
    engine::Handle<engine::SceneObject> deadObject(&deadChaser.Object());
    // It has to be following before it is killed: the removal applies to an enemy that has stored
    // the player, which happens on discovery and not for a guard.
    ASSERT_TRUE(FramesUntil([&] { return deadChaser.Following(); }, 10));
    deadChaser.Die(); // the moving root walks on without its body
    float lowest = 0.0f;
    ASSERT_TRUE(FramesUntil(
        [&] {
            // The mover may be read only while the enemy exists; on the frame of its removal the
            // last height seen is kept.
            if (chaserObject) lowest = std::min(lowest, Mover(chaser).GetTransform().Position().y);
            return chaserObject == nullptr;
        },
        400));
    EXPECT_EQ(removals, 1);
    EXPECT_TRUE(FramesUntil([&] { return deadObject == nullptr; }, 100));
    // The lowest height comes from a frame before the removal, when the limit may not have been
    // passed yet, so one unit of slack is allowed.
    EXPECT_LT(lowest, Enemy::FALL_HEIGHT + 1.0f); // it really fell before going
    // The guard was discovered and fell far, but never stored the player: it stays.
    Frames(30);
    ASSERT_TRUE(guardObject);
    // Shows that the guard stayed although it passed the very height at which the chasers are
    // removed.
    EXPECT_LT(guardMover->GetTransform().Position().y, Enemy::FALL_HEIGHT);
    EXPECT_EQ(AnimatorOf(guard).TriggerCount("Defend"), 1);
    EXPECT_TRUE(log.Errors().empty());
}

// ---------------------------------------------------------------------------------------------
// Reaching the player: the enemy's reach trigger is bound to the fail channel

namespace {
struct ReachCase {
    const char* name;
    bool playing; // INGAME raised on the game-state channel
    bool dead;    // the chaser is knocked down before it gets there
    int fails;
};
struct EnemyReachTest : EnemyFixture, ::testing::WithParamInterface<ReachCase> {};
} // namespace

TEST_P(EnemyReachTest, AChaserThatReachesThePlayerRaisesTheFailChannelOnce) {
    const ReachCase& c = GetParam();
    Gameplay()._waitTimeToStartChasing = 0.0f;
    int fails = 0;
    Asset<VoidEventSO>("channels/fail").AddListener(engine::Callback<>::Free([&] { ++fails; }));
    Floor({0, -0.5f, 0}, {40, 1, 40});
    Player& player = SpawnPlayer({0, 0, 0});
    Enemy& enemy = SpawnEnemy({0, 0, 4});
    // Raised after the player and the enemy are spawned, so that listeners they bring with them
    // are there to hear it.
    if (c.playing) Asset<GameStateEventSO>("channels/game_state").Invoke(GameState::INGAME);
    ASSERT_TRUE(FramesUntil([&] { return enemy.Following(); }, 10));
    if (c.dead) enemy.Die();
    // Running on long after the arrival matters for the count: a channel raised again while the
    // enemy stands at the player would give more than 1.
    Frames(240); // 4 units at the chase speed, and time to spare
    EXPECT_EQ(fails, c.fails);
    // This covers the case behind the menu too: the enemy gets just as close there, so the count
    // of 0 comes from the game state and not from a chase that fell short.
    if (!c.dead) {
        // It stopped in front of the player, not inside it.
        glm::vec3 gap = Mover(enemy).GetTransform().Position() - player.GetTransform().Position();
        EXPECT_NEAR(glm::length(glm::vec2(gap.x, gap.z)), Gameplay().ChaseStopDistance(), 0.05f);
    }
}

INSTANTIATE_TEST_SUITE_P(Reach, EnemyReachTest,
                         ::testing::Values(ReachCase{"WhilePlaying", true, false, 1},
                                           ReachCase{"BehindTheMenu", false, false, 0},
                                           ReachCase{"KnockedDownFirst", true, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });
