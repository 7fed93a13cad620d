// Contact events: which pairs report, on which steps, and what the records carry.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>

#include "PhysicsTestSupport.h"

using namespace physics_test;

namespace {

// Maps an enter event to the stay event that should follow it. Anything other than TriggerEnter
// becomes CollisionStay, so pass it an enter type; an exit type would give a misleading answer.
ContactType StayOf(ContactType enter) {
    return enter == ContactType::TriggerEnter ? ContactType::TriggerStay : ContactType::CollisionStay;
}

// --- A ball of radius 0.25 crossing a unit box along x at 0.1 per step, from x = -5.
// Centre after step n: x = -5 + 0.1 n. Touching while |x| <= 0.5 + 0.25: steps 43..57.
struct CrossingCase {
    // Doubles as the suffix of the generated test name, so it must be unique within the table and
    // hold only letters, digits and underscores.
    const char* name;
    MotionKind ballMotion;
    bool ballTrigger;
    MotionKind boxMotion;
    bool boxTrigger;
};

class TriggerCrossing : public ::testing::TestWithParam<CrossingCase> {};

// Runs the same crossing for each mix of kinds and expects identical steps. At step 42 the centre
// is at -0.8, still outside the 0.75 reach; step 43 puts it at -0.7, step 57 at 0.7 and step 58 at
// 0.8, which is outside again.
TEST_P(TriggerCrossing, EnterStayExitOnTheStepsGeometryGives) {
    const CrossingCase& c = GetParam();
    PhysicsWorld world;
    const ObjectId box = world.Add(BoxDesc({0, 0, 0}, {1, 1, 1}, c.boxMotion, c.boxTrigger));
    ObjectDesc ballDesc = BallDesc({-5, 0, 0}, 0.25f, c.ballMotion, c.ballTrigger);
    // With gravity on, a dynamic ball would have dropped about 3.7 units by step 43 and passed
    // under the box.
    ballDesc.useGravity = false;
    const ObjectId ball = world.Add(ballDesc);
    if (c.ballMotion == MotionKind::Dynamic) {
        // 5 units/s times a 0.02 s step gives the 0.1 per step that the kinematic ball is moved by
        // hand.
        world.SetLinearVelocity(ball, {5, 0, 0});
    }

    const auto log = StepFor(world, 70, [&](std::uint64_t step) {
        if (c.ballMotion == MotionKind::Kinematic) {
            // The position comes from the step number rather than from adding 0.1 repeatedly, so
            // rounding does not build up and both kinds of ball reach the box on the same step.
            // glm::quat takes w first, so this is the identity rotation.
            world.SetPose(ball, {-5.0f + 0.1f * float(step), 0, 0}, glm::quat(1, 0, 0, 0));
        }
    });

    EXPECT_EQ(StepsOf(log, ContactType::TriggerEnter), std::vector<std::uint64_t>{43});
    EXPECT_EQ(StepsOf(log, ContactType::TriggerStay), Range(44, 57));
    EXPECT_EQ(StepsOf(log, ContactType::TriggerExit), std::vector<std::uint64_t>{58});
    // One enter, 14 stays (44 to 57) and one exit make 16, so an event of another type would raise
    // the count. It is an ASSERT because log.front() below needs a non-empty log.
    ASSERT_EQ(log.size(), 16u); // no collision events at all
    const ContactEvent& enter = log.front().event;
    // Records put the lower id in a. The box was added first, so it is a whichever of the two is
    // the trigger.
    EXPECT_EQ(enter.a, box);
    EXPECT_EQ(enter.b, ball);
    // b's velocity minus a's: the ball moves at +5 x, the box stands still.
    EXPECT_NEAR(enter.relativeVelocity.x, 5.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TriggerCrossing,
    ::testing::Values(
        CrossingCase{"DynamicBallStaticTrigger", MotionKind::Dynamic, false, MotionKind::Static, true},
        CrossingCase{"KinematicBallStaticTrigger", MotionKind::Kinematic, false, MotionKind::Static, true},
        CrossingCase{"DynamicBallKinematicTrigger", MotionKind::Dynamic, false, MotionKind::Kinematic, true},
        CrossingCase{"KinematicTriggerBallStaticBox", MotionKind::Kinematic, true, MotionKind::Static, false},
        CrossingCase{"DynamicTriggerBallStaticBox", MotionKind::Dynamic, true, MotionKind::Static, false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Two overlapping boxes of every kind: which pairs report anything.
struct PairCase {
    const char* name;
    MotionKind aMotion;
    bool aTrigger;
    MotionKind bMotion;
    bool bTrigger;
    std::vector<ContactType> firstStep; // empty: the pair never reports
};

class PairRules : public ::testing::TestWithParam<PairCase> {};

// Places two boxes already overlapping, compares the complete event list of the first step, then
// checks that the next ten steps agree with it: silence for a silent pair, a matching stay for a
// reporting one.
TEST_P(PairRules, OverlappingPairReportsOnlyWhenTheRulesAllow) {
    const PairCase& c = GetParam();
    PhysicsWorld world;
    ObjectDesc a = BoxDesc({0, 0, 0}, {1, 1, 1}, c.aMotion, c.aTrigger);
    // Each box is 1 wide and the centres are 0.8 apart, so they overlap by 0.2 along x from the
    // start.
    ObjectDesc b = BoxDesc({0.8f, 0, 0}, {1, 1, 1}, c.bMotion, c.bTrigger);
    // Gravity would pull a dynamic box away from a static or kinematic one and mix its fall into
    // the result.
    a.useGravity = b.useGravity = false;
    world.Add(a);
    world.Add(b);

    world.Step(DT);
    std::vector<ContactType> first;
    for (const ContactEvent& e : world.Events()) {
        first.push_back(e.type);
    }
    // The comparison covers the whole list, so a reporting pair must give exactly one event; a
    // duplicate fails just as a wrong type does.
    EXPECT_EQ(first, c.firstStep);

    const auto later = StepFor(world, 10);
    if (c.firstStep.empty()) {
        // Ten more silent steps show that the pair really is ignored and not merely reported late.
        EXPECT_TRUE(later.empty());
    } else {
        ASSERT_FALSE(later.empty());
        // Only the first later event is checked. Solid boxes that overlap are pushed apart by the
        // solver, so how long their stays last is not part of the rule.
        EXPECT_EQ(later.front().event.type, StayOf(c.firstStep.front()));
    }
}

constexpr MotionKind S = MotionKind::Static;
constexpr MotionKind K = MotionKind::Kinematic;
constexpr MotionKind D = MotionKind::Dynamic;
// An empty list selects the branch of PairRules that expects silence on the first step and on the
// ten after it.
const std::vector<ContactType> NONE{};
const std::vector<ContactType> TRIGGER{ContactType::TriggerEnter};
const std::vector<ContactType> COLLISION{ContactType::CollisionEnter};

// The rows follow two rules. With no trigger in the pair, at least one side must be dynamic, so
// kinematic against static is silent. With a trigger, at least one side must not be static, so a
// kinematic box in a static trigger reports while two static triggers do not.
INSTANTIATE_TEST_SUITE_P(Kinds, PairRules,
                         ::testing::Values(PairCase{"StaticStatic", S, false, S, false, NONE},
                                           PairCase{"StaticTriggerStatic", S, true, S, false, NONE},
                                           PairCase{"StaticTriggerStaticTrigger", S, true, S, true, NONE},
                                           PairCase{"KinematicStatic", K, false, S, false, NONE},
                                           PairCase{"KinematicKinematic", K, false, K, false, NONE},
                                           PairCase{"KinematicStaticTrigger", K, false, S, true, TRIGGER},
                                           PairCase{"KinematicTriggerStatic", K, true, S, false, TRIGGER},
                                           PairCase{"KinematicTriggerKinematic", K, true, K, false, TRIGGER},
                                           PairCase{"DynamicStatic", D, false, S, false, COLLISION},
                                           PairCase{"DynamicKinematic", D, false, K, false, COLLISION},
                                           PairCase{"DynamicDynamic", D, false, D, false, COLLISION},
                                           PairCase{"DynamicTriggerStatic", D, true, S, false, TRIGGER},
                                           PairCase{"DynamicStaticTrigger", D, false, S, true, TRIGGER}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- A ball resting inside a trigger, then disabled or removed (or the trigger is).
enum class Leave { DisableBall, RemoveBall, DisableTrigger, RemoveTrigger };

class LeavingTrigger : public ::testing::TestWithParam<Leave> {};

// Brings the pair to a steady stay, takes one side away, and expects no further event. Of the four
// ways, the two that disable also check the return.
TEST_P(LeavingTrigger, DisabledOrRemovedColliderSendsNoExit) {
    PhysicsWorld world;
    const ObjectId trigger = world.Add(BoxDesc({0, 0, 0}, {2, 2, 2}, MotionKind::Static, true));
    ObjectDesc ballDesc = BallDesc({0, 0, 0}, 0.25f);
    // Keeps the ball at the centre of the 2-unit box, so an event can only come from the disabling
    // or removal and not from the ball falling out.
    ballDesc.useGravity = false;
    const ObjectId ball = world.Add(ballDesc);

    // The enter and the stay are asserted first, because silence afterwards proves nothing unless
    // the pair was live.
    world.Step(DT);
    ASSERT_EQ(world.Events().size(), 1u);
    ASSERT_EQ(world.Events()[0].type, ContactType::TriggerEnter);
    world.Step(DT);
    ASSERT_EQ(world.Events().size(), 1u);
    ASSERT_EQ(world.Events()[0].type, ContactType::TriggerStay);

    const Leave leave = GetParam();
    const ObjectId gone = (leave == Leave::DisableBall || leave == Leave::RemoveBall) ? ball : trigger;
    const bool disable = leave == Leave::DisableBall || leave == Leave::DisableTrigger;
    if (disable) {
        world.SetEnabled(gone, false);
    } else {
        ASSERT_TRUE(world.Remove(gone));
    }
    // Five empty steps rule out a late exit as well as an immediate one, and stays that carry on
    // with a collider that is gone.
    EXPECT_TRUE(StepFor(world, 5).empty());

    if (disable) {
        // Coming back inside is a new entry.
        world.SetEnabled(gone, true);
        // Neither object has moved, yet the event must be an enter: disabling has to forget the
        // pair, or this step would report a stay.
        world.Step(DT);
        ASSERT_EQ(world.Events().size(), 1u);
        EXPECT_EQ(world.Events()[0].type, ContactType::TriggerEnter);
    } else {
        EXPECT_FALSE(world.Contains(gone));
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, LeavingTrigger,
                         ::testing::Values(Leave::DisableBall, Leave::RemoveBall, Leave::DisableTrigger,
                                           Leave::RemoveTrigger),
                         [](const auto& info) -> std::string {
                             switch (info.param) {
                             case Leave::DisableBall: return "DisableBall";
                             case Leave::RemoveBall: return "RemoveBall";
                             case Leave::DisableTrigger: return "DisableTrigger";
                             case Leave::RemoveTrigger: return "RemoveTrigger";
                             }
                             // Reached only for a value outside the four enumerators. Without it,
                             // such a value would run off the end of a function that must return a
                             // string, which is undefined behaviour.
                             return "Unknown";
                         });

// --- A ball dropped from y = 1 onto ground whose top is y = 0.
// Free fall: y_n = 1 - g dt² n(n+1)/2; it first reaches the ground (y <= 0.25) at step 20,
// hitting at g·dt·20 = 3.924 units/s.
constexpr float DROP_HEIGHT = 1.0f;
constexpr float BALL_RADIUS = 0.25f;
constexpr float G = 9.81f;

// Finds the landing step by trying n = 1, 2, ... in the free-fall formula. n(n+1) rather than n²
// means that each step moves with the velocity gained in that same step. At n = 19 the centre is
// at about 0.254, still above 0.25; at n = 20 it is at about 0.176, so 20 is returned. The loop
// has no limit and ends because the drop keeps growing.
std::uint64_t LandingStep() {
    for (std::uint64_t n = 1;; ++n) {
        const float y = DROP_HEIGHT - G * DT * DT * float(n * (n + 1)) / 2.0f;
        if (y - BALL_RADIUS <= 0.0f) {
            return n;
        }
    }
}

// Follows one contact through its whole life: enter on landing, stays without a gap, silence in
// sleep, and an exit when the ball is thrown up.
TEST(CollisionEvents, BallLandsRestsSleepsAndLeaves) {
    PhysicsWorld world;
    const ObjectId ground = world.Add(BoxDesc({0, -0.5f, 0}, {10, 1, 10}));
    const ObjectId ball = world.Add(BallDesc({0, DROP_HEIGHT, 0}, BALL_RADIUS));
    const std::uint64_t landing = LandingStep();
    // Pins the computed step to the number worked out by hand, so a change to the drop height,
    // radius, gravity or step length shows up here first.
    ASSERT_EQ(landing, 20u);

    const auto log = StepFor(world, 300);
    EXPECT_EQ(StepsOf(log, ContactType::CollisionEnter), std::vector<std::uint64_t>{landing});
    EXPECT_TRUE(StepsOf(log, ContactType::CollisionExit).empty()) << "resting contact must not flicker";
    ASSERT_TRUE(world.IsSleeping(ball));
    // Stay on every step from landing until the ball fell asleep, then silence.
    const auto stays = StepsOf(log, ContactType::CollisionStay);
    ASSERT_FALSE(stays.empty());
    // Range covers each step from 21 to the last stay, so one missing or doubled stay makes the
    // lists differ.
    EXPECT_EQ(stays, Range(landing + 1, stays.back()));
    // The last stay must come before step 300; otherwise the log would end while the ball was
    // still reporting and show nothing about the silence.
    EXPECT_LT(stays.back(), 300u);
    EXPECT_NEAR(world.GetPose(ball).position.y, BALL_RADIUS, 0.01f);

    const ContactEvent& enter = log.front().event;
    EXPECT_EQ(enter.a, ground);
    EXPECT_EQ(enter.b, ball);
    EXPECT_NEAR(enter.point.y, 0.0f, 0.1f);

    // Thrown up: the very step it leaves reports the exit.
    world.AddVelocityChange(ball, {0, 5, 0});
    // The upward speed is about 4.8 after one step of gravity, which lifts the ball nearly 0.1.
    // The exit shows that the pair was still remembered although it had been silent during sleep.
    world.Step(DT);
    ASSERT_EQ(world.Events().size(), 1u);
    EXPECT_EQ(world.Events()[0].type, ContactType::CollisionExit);
    EXPECT_FALSE(world.IsSleeping(ball));
}

// More resting contacts than the world pools: the ones past the pool work the same.
TEST(CollisionEvents, EveryBallOfACrowdLargerThanTheContactPoolLands) {
    PhysicsWorld world;
    const ObjectId ground = world.Add(BoxDesc({0, -0.5f, 0}, {80, 1, 80}));
    constexpr int SIDE = 30;
    // 900 balls must exceed the pool by more than 100. If the pool grows too far, the build stops
    // here instead of the test quietly no longer reaching past it.
    static_assert(SIDE * SIDE > PhysicsWorld::CONTACT_POOL + 100);
    std::vector<ObjectId> balls;
    for (int i = 0; i < SIDE * SIDE; ++i) {
        // Lays the balls on a grid with 1 unit between centres: i % SIDE picks the column and the
        // integer division i / SIDE the row. Ball 0 is at x = z = -15 and ball 899 at 14, well
        // inside the 80-unit ground. At 0.5 across, neighbours do not touch, so the ground is the
        // only thing to land on.
        const glm::vec3 at{float(i % SIDE) - SIDE / 2, BALL_RADIUS + 0.05f, float(i / SIDE) - SIDE / 2};
        balls.push_back(world.Add(BallDesc(at, BALL_RADIUS)));
    }

    const auto log = StepFor(world, 40);
    std::map<ObjectId, int> enters;
    for (const StepEvent& s : log) {
        // An exit within these 40 steps would mean that a resting contact was dropped and found
        // again.
        EXPECT_NE(s.event.type, ContactType::CollisionExit);
        if (s.event.type == ContactType::CollisionEnter) {
            EXPECT_EQ(s.event.a, ground);
            ++enters[s.event.b];
        }
    }
    for (ObjectId ball : balls) {
        // operator[] yields 0 for a ball that never landed, so such a ball fails this check like
        // one that landed twice.
        EXPECT_EQ(enters[ball], 1) << "ball " << ball;
        EXPECT_NEAR(world.GetPose(ball).position.y, BALL_RADIUS, 0.01f) << "ball " << ball;
    }
}

struct OrderCase {
    const char* name;
    bool groundFirst;
    float relativeY; // sign of b's velocity minus a's at impact
    float normalY;   // the normal pushes a out of b
};

class ImpactRecord : public ::testing::TestWithParam<OrderCase> {};

// Drops the same ball with the two objects added in either order, since that order decides which
// is a and which is b and so flips the signs in the record.
TEST_P(ImpactRecord, RelativeVelocityIsBMinusAAtImpactSpeed) {
    const OrderCase& c = GetParam();
    PhysicsWorld world;
    ObjectId ground = NO_OBJECT;
    ObjectId ball = NO_OBJECT;
    if (c.groundFirst) {
        ground = world.Add(BoxDesc({0, -0.5f, 0}, {10, 1, 10}));
        ball = world.Add(BallDesc({0, DROP_HEIGHT, 0}, BALL_RADIUS));
    } else {
        ball = world.Add(BallDesc({0, DROP_HEIGHT, 0}, BALL_RADIUS));
        ground = world.Add(BoxDesc({0, -0.5f, 0}, {10, 1, 10}));
    }
    // The ball lands at step 20, so 25 steps are enough to have the impact at the front of the
    // log.
    const auto log = StepFor(world, 25);
    ASSERT_FALSE(log.empty());
    const ContactEvent& enter = log.front().event;
    ASSERT_EQ(enter.type, ContactType::CollisionEnter);
    // The lower id is a, whichever object it belongs to.
    EXPECT_EQ(enter.a, std::min(ground, ball));
    EXPECT_EQ(enter.b, std::max(ground, ball));
    // The speed the ball hit with, before the solver stopped it.
    EXPECT_NEAR(enter.relativeVelocity.y, c.relativeY * G * DT * float(LandingStep()), 1e-3f);
    EXPECT_NEAR(enter.relativeVelocity.x, 0.0f, 1e-4f);
    EXPECT_NEAR(enter.normal.y, c.normalY, 1e-3f);
}

// Ground first: a is the ground, so b minus a is the ball's -3.924, and the normal pushes the
// ground down. Ball first: a is the ball, so 0 minus -3.924 gives +3.924, and the normal pushes
// the ball up.
INSTANTIATE_TEST_SUITE_P(Orders, ImpactRecord,
                         ::testing::Values(OrderCase{"GroundFirst", true, -1.0f, -1.0f},
                                           OrderCase{"BallFirst", false, 1.0f, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CollisionEvents, SleepingBallStaysSeenByStaticTrigger) {
    // Bullet adds a mass-0 body asleep and skips pairs of two sleepers; the static trigger must
    // keep seeing the ball that fell asleep inside it.
    PhysicsWorld world;
    world.Add(BoxDesc({0, -0.5f, 0}, {10, 1, 10}));
    // The trigger spans y = 0 to 1 over the ground, so the ball resting at 0.25 falls asleep
    // inside it.
    const ObjectId trigger = world.Add(BoxDesc({0, 0.5f, 0}, {2, 1, 2}, MotionKind::Static, true));
    const ObjectId ball = world.Add(BallDesc({0, DROP_HEIGHT, 0}, BALL_RADIUS));
    StepFor(world, 300);
    ASSERT_TRUE(world.IsSleeping(ball));
    const auto log = StepFor(world, 10);
    // Exactly one event a step: the trigger goes on reporting the sleeper, while the ball's
    // contact with the ground stays silent.
    ASSERT_EQ(log.size(), 10u);
    for (const StepEvent& s : log) {
        EXPECT_EQ(s.event.type, ContactType::TriggerStay);
        EXPECT_EQ(s.event.a, trigger);
        EXPECT_EQ(s.event.b, ball);
    }
}

TEST(CollisionEvents, StaticTriggerPlacedOverASleepingBallSeesIt) {
    // Triggers sleep with the level, so placing one by code must still be seen by a ball that
    // sleeps throughout: added over it, moved off it, moved back, moved within it.
    PhysicsWorld world;
    world.Add(BoxDesc({0, -0.5f, 0}, {10, 1, 10}));
    const ObjectId ball = world.Add(BallDesc({0, DROP_HEIGHT, 0}, BALL_RADIUS));
    StepFor(world, 300);
    ASSERT_TRUE(world.IsSleeping(ball));
    // Added after the ball, so here the trigger has the higher id and is b, the reverse of the
    // test above.
    const ObjectId trigger = world.Add(BoxDesc({0, 0.5f, 0}, {2, 1, 2}, MotionKind::Static, true));

    struct Move {
        const char* what;
        std::optional<glm::vec3> to;       // none: as added
        std::vector<ContactType> expected; // the next three steps' events, in order
    };
    using enum ContactType;
    // The moves share one world and must run in this order, each starting from where the last left
    // the trigger. At x = 5 it spans 4 to 6 and misses the ball at 0, giving one exit and then two
    // silent steps. At x = 0.3 it spans -0.7 to 1.3 and still covers the ball, so no new enter is
    // due.
    const std::vector<Move> moves = {
        {"added", std::nullopt, {TriggerEnter, TriggerStay, TriggerStay}},
        {"moved off", glm::vec3(5, 0.5f, 0), {TriggerExit}},
        {"moved back", glm::vec3(0, 0.5f, 0), {TriggerEnter, TriggerStay, TriggerStay}},
        {"moved within", glm::vec3(0.3f, 0.5f, 0), {TriggerStay, TriggerStay, TriggerStay}},
    };
    for (const Move& m : moves) {
        if (m.to) {
            world.SetPose(trigger, *m.to, glm::quat(1, 0, 0, 0));
        }
        std::vector<ContactType> got;
        for (const StepEvent& s : StepFor(world, 3)) {
            got.push_back(s.event.type);
            EXPECT_EQ(s.event.a, ball) << m.what; // the lower id first
            EXPECT_EQ(s.event.b, trigger) << m.what;
        }
        EXPECT_EQ(got, m.expected) << m.what;
        // Placing the trigger must not wake the ball; if it did, the events could come from a
        // moving ball and would not show what a sleeper sees.
        EXPECT_TRUE(world.IsSleeping(ball)) << m.what;
    }
}

TEST(CollisionEvents, SleepingBallHitByAMovingBallWakesAndReportsTheHit) {
    // The sleeper is woken by the solver in the middle of a step (when the mover comes near):
    // that step it carried no velocity in, its floor contact carries on without a break, and the
    // hit is reported with the speed the mover came at.
    PhysicsWorld world;
    const ObjectId ground = world.Add(BoxDesc({0, -0.5f, 0}, {10, 1, 10}));
    const ObjectId sleeper = world.Add(BallDesc({0, BALL_RADIUS, 0}, BALL_RADIUS));
    StepFor(world, 300);
    ASSERT_TRUE(world.IsSleeping(sleeper));
    // The surfaces start 1.5 apart and the mover covers at most about 0.08 a step, so the hit
    // falls around the middle of the 40 steps below.
    const ObjectId mover = world.Add(BallDesc({-2, BALL_RADIUS, 0}, BALL_RADIUS));
    world.SetLinearVelocity(mover, {4, 0, 0});

    const auto log = StepFor(world, 40);
    // Matches on both ids because the mover's own contact with the ground also belongs in this
    // log.
    const auto hit = std::find_if(log.begin(), log.end(), [&](const StepEvent& s) {
        return s.event.type == ContactType::CollisionEnter && s.event.a == sleeper && s.event.b == mover;
    });
    ASSERT_NE(hit, log.end());
    // The mover is b, so b minus a points along +x. The bound is well under the launch speed of 4
    // because friction with the floor may slow the mover on its way.
    EXPECT_GT(hit->event.relativeVelocity.x, 2.0f);
    EXPECT_FALSE(world.IsSleeping(sleeper));
    // Pointers into log, which stays valid and unchanged until the end of the test.
    std::vector<const StepEvent*> floor;
    for (const StepEvent& s : log) {
        if (s.event.a == ground && s.event.b == sleeper) {
            floor.push_back(&s);
        }
    }
    ASSERT_GE(floor.size(), 2u);
    for (const StepEvent* s : floor) {
        // The floor contact was silent, not ended, so waking must resume it with stays; an enter
        // here would mean that the pair had been forgotten.
        EXPECT_EQ(s->event.type, ContactType::CollisionStay) << "step " << s->step;
    }
    EXPECT_LE(floor.front()->step, hit->step);
    // With at most one record a step, the span equals the count only if no step is missing: steps
    // 17 to 40, for example, need 24 records.
    EXPECT_EQ(floor.back()->step - floor.front()->step + 1, floor.size()) << "a stay on every step once awake";
    EXPECT_EQ(floor[0]->event.relativeVelocity, glm::vec3(0.0f));
    // On its second awake step the ball carries one step of gravity, 9.81 * 0.02 = 0.196
    // downwards. The ground is a, so the sign is negative.
    EXPECT_NEAR(floor[1]->event.relativeVelocity.y, -G * DT, 1e-3f);
}

// --- Layer matrix
TEST(LayerMatrix, ExcludedPairPassesThroughWithoutEvents) {
    PhysicsWorld world;
    world.SetLayerCollision(3, 5, false);
    EXPECT_FALSE(world.LayersCollide(3, 5));
    // The setting is symmetric: excluding (3, 5) also excludes (5, 3), and layer 3 still collides
    // with itself.
    EXPECT_FALSE(world.LayersCollide(5, 3));
    EXPECT_TRUE(world.LayersCollide(3, 3));
    world.Add(BoxDesc({0, -0.5f, 0}, {10, 1, 10}, MotionKind::Static, false, 5));
    // The trigger shares the ground's layer, so the empty log below covers trigger events as well
    // as collisions.
    world.Add(BoxDesc({0, 0.5f, 0}, {2, 1, 2}, MotionKind::Static, true, 5));
    const ObjectId ball = world.Add(BallDesc({0, DROP_HEIGHT, 0}, BALL_RADIUS, MotionKind::Dynamic, false, 3));
    EXPECT_TRUE(StepFor(world, 60).empty());
    // The ground's underside is at y = -1, so being below that proves the ball went through; 60
    // steps of free fall take it to about -6.
    EXPECT_LT(world.GetPose(ball).position.y, -1.0f);
    EXPECT_THROW(world.SetLayerCollision(3, 32, false), std::out_of_range);
}

TEST(LayerMatrix, ChangeReachesObjectsAlreadyInTheWorld) {
    PhysicsWorld world;
    world.Add(BoxDesc({0, -0.5f, 0}, {10, 1, 10}, MotionKind::Static, false, 5));
    const ObjectId ball = world.Add(BallDesc({0, DROP_HEIGHT, 0}, BALL_RADIUS, MotionKind::Dynamic, false, 3));
    StepFor(world, 300);
    ASSERT_TRUE(world.IsSleeping(ball));

    // Given in the opposite order to the ball and ground layers' use elsewhere, which works
    // because the matrix is symmetric. The ball is asleep, so the change must also wake it, or it
    // would hang where it lay.
    world.SetLayerCollision(5, 3, false);
    const auto log = StepFor(world, 60);
    // The pair ended because the layers stopped colliding (not a disabled collider): one exit,
    // and the ball, woken, falls through.
    EXPECT_EQ(StepsOf(log, ContactType::CollisionExit).size(), 1u);
    EXPECT_TRUE(StepsOf(log, ContactType::CollisionEnter).empty());
    EXPECT_LT(world.GetPose(ball).position.y, -1.0f);
}

TEST(LayerMatrix, SetLayerMovesAnObjectOutOfAPair) {
    PhysicsWorld world;
    // Ground and ball are added without a layer and still collide, so this exclusion has no effect
    // until the ball moves to layer 4.
    world.SetLayerCollision(0, 4, false);
    world.Add(BoxDesc({0, -0.5f, 0}, {10, 1, 10}));
    const ObjectId ball = world.Add(BallDesc({0, DROP_HEIGHT, 0}, BALL_RADIUS));
    StepFor(world, 40);
    // Confirms that the ball is held up before its layer changes; without this, a ball that never
    // landed would pass the check on its final height.
    ASSERT_NEAR(world.GetPose(ball).position.y, BALL_RADIUS, 0.01f);
    world.SetLayer(ball, 4);
    EXPECT_EQ(world.Layer(ball), 4);
    StepFor(world, 40);
    EXPECT_LT(world.GetPose(ball).position.y, -1.0f);
    EXPECT_THROW(world.SetLayer(ball, -1), std::out_of_range);
}

} // namespace
