// Bodies moving: integration, gravity, velocity changes and forces, kinematic bodies, sleep,
// material combining.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PhysicsTestSupport.h"
#include "engine/core/Log.h"

using namespace physics_test;

namespace {

// Checks how bodies move by setting up small scenes whose outcome can be worked out by hand. Each
// test builds its own PhysicsWorld, so ids and settings such as gravity never carry over from one
// test to the next. Bodies come from BoxDesc and BallDesc, time advances through Step or StepFor,
// and poses and velocities are then compared with a formula or a bound. The order inside a test
// matters: scenes about waking first run long enough for the body to fall asleep and assert that
// it did, because the later checks would prove nothing otherwise.
const glm::quat IDENTITY(1, 0, 0, 0);

// --- Semi-implicit Euler: after n steps y = y0 + v·t + g·dt²·n(n+1)/2.
struct FallCase {
    const char* name;
    float dt;
    float v0;
    float g;
    int steps;
};

class FreeFall : public ::testing::TestWithParam<FallCase> {};

// Velocity is updated before position, so step k moves the ball by (v0 + g·dt·k)·dt, and summing k
// gives the n(n+1)/2 term. FromRest: 9.81 · 0.0004 · 1275 = 5.003 fallen, so y ends near 4.997.
// The continuous formula ½·g·t² would give 5.095, far outside the tolerance, so a change of
// integrator shows up here.
TEST_P(FreeFall, MatchesSemiImplicitEuler) {
    const FallCase& c = GetParam();
    PhysicsWorld world;
    world.SetGravity({0, c.g, 0});
    const ObjectId ball = world.Add(BallDesc({0, 10, 0}, 0.5f));
    world.SetLinearVelocity(ball, {0, c.v0, 0});
    for (int i = 0; i < c.steps; ++i) {
        world.Step(c.dt);
    }
    const float n = float(c.steps);
    const float expected = 10.0f + c.v0 * c.dt * n + c.g * c.dt * c.dt * n * (n + 1.0f) / 2.0f;
    const float y = world.GetPose(ball).position.y;
    // The tolerance grows with the height because float rounding does: about 6e-5 for FromRest,
    // about 2e-4 for the 60 Hz case that ends near -19.7.
    EXPECT_NEAR(y, expected, 1e-5f * (1.0f + std::abs(expected)));
    EXPECT_NEAR(world.LinearVelocity(ball).y, c.v0 + c.g * c.dt * n, 1e-4f);
    EXPECT_NEAR(world.GetPose(ball).position.x, 0.0f, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Cases, FreeFall,
                         ::testing::Values(FallCase{"FromRest", 0.02f, 0.0f, -9.81f, 50},
                                           FallCase{"ThrownUp", 0.02f, 3.0f, -9.81f, 80},
                                           FallCase{"ThrownDownStrongGravity60Hz", 1.0f / 60.0f, -1.0f, -20.0f, 100},
                                           FallCase{"UpwardGravity", 0.02f, 0.0f, 4.0f, 60}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Gravity
TEST(Gravity, FlipReachesASleepingBodyOnceItWakes) {
    PhysicsWorld world;
    world.Add(BoxDesc({0, -0.5f, 0}, {10, 1, 10}));
    const ObjectId ball = world.Add(BallDesc({0, 1, 0}, 0.25f));
    // Six seconds: the ball drops 0.75 units, comes to rest with its centre one radius (0.25)
    // above the floor, and has time to fall asleep.
    StepFor(world, 300);
    ASSERT_TRUE(world.IsSleeping(ball));

    const glm::vec3 up(0, 9.81f, 0);
    world.SetGravity(up);
    EXPECT_EQ(world.Gravity(), up);
    // Changing gravity does not wake anything.
    world.Step(DT);
    EXPECT_TRUE(world.IsSleeping(ball));

    world.WakeUp(ball);
    // The new gravity must act from the first step after waking: 9.81 · 0.0004 · 465 gives a rise
    // of about 1.82 from the resting height. The looser 0.02 tolerance on the result leaves room
    // for where exactly the ball came to rest.
    const int n = 30;
    StepFor(world, n);
    const float rise = 9.81f * DT * DT * float(n * (n + 1)) / 2.0f;
    EXPECT_NEAR(world.GetPose(ball).position.y, 0.25f + rise, 0.02f);
}

// Gravity is set before any body exists, so a body must pick it up when it is added. The
// weightless and kinematic balls are compared exactly, since nothing should have moved them at
// all.
TEST(Gravity, ReachesBodiesAddedLaterAndOnlyDynamicOnesThatUseIt) {
    PhysicsWorld world;
    world.SetGravity({0, 0, -2});
    const ObjectId later = world.Add(BallDesc({0, 0, 0}, 0.5f));
    ObjectDesc floating = BallDesc({5, 0, 0}, 0.5f);
    floating.useGravity = false;
    const ObjectId weightless = world.Add(floating);
    const ObjectId kinematic = world.Add(BallDesc({10, 0, 0}, 0.5f, MotionKind::Kinematic));
    StepFor(world, 10);
    EXPECT_NEAR(world.LinearVelocity(later).z, -2.0f * DT * 10, 1e-5f);
    EXPECT_NEAR(world.LinearVelocity(later).y, 0.0f, 1e-6f);
    EXPECT_EQ(world.GetPose(weightless).position, glm::vec3(5, 0, 0));
    EXPECT_EQ(world.GetPose(kinematic).position, glm::vec3(10, 0, 0));

    // Switching gravity on acts from the next step only: one step gives -2 · 0.02 = -0.04, with no
    // catching up for the ten steps before.
    world.SetUseGravity(weightless, true);
    world.Step(DT);
    EXPECT_NEAR(world.LinearVelocity(weightless).z, -2.0f * DT, 1e-5f);
}

// --- Velocity changes, impulses and forces
enum class Push { VelocityChange, Impulse, Force };

struct PushCase {
    const char* name;
    Push push;
    float mass;
    float amount;
    float afterOneStep; // x velocity after the push and one step
};

class Pushes : public ::testing::TestWithParam<PushCase> {};

TEST_P(Pushes, ChangeVelocityAsTheirModeSays) {
    const PushCase& c = GetParam();
    PhysicsWorld world;
    ObjectDesc d = BallDesc({0, 0, 0}, 0.5f);
    d.useGravity = false;
    d.mass = c.mass;
    const ObjectId ball = world.Add(d);
    switch (c.push) {
    case Push::VelocityChange: world.AddVelocityChange(ball, {c.amount, 0, 0}); break;
    case Push::Impulse: world.AddImpulse(ball, {c.amount, 0, 0}); break;
    case Push::Force: world.AddForce(ball, {c.amount, 0, 0}); break;
    }
    // A force changes velocity only while a step integrates it, so all three modes are read after
    // one. With gravity off the step adds nothing else.
    world.Step(DT);
    EXPECT_NEAR(world.LinearVelocity(ball).x, c.afterOneStep, 1e-5f);
    // Forces are cleared after the step; velocity carries on.
    world.Step(DT);
    EXPECT_NEAR(world.LinearVelocity(ball).x, c.afterOneStep, 1e-5f);
}

// The two velocity changes use masses 100 times apart and expect the same 3.0. The impulse gives 3
// / 10 = 0.3 and the force 10 / 2 · 0.02 = 0.1. A force left uncleared would read 0.2 after the
// second step.
INSTANTIATE_TEST_SUITE_P(
    Modes, Pushes,
    ::testing::Values(PushCase{"VelocityChangeIgnoresMass", Push::VelocityChange, 10.0f, 3.0f, 3.0f},
                      PushCase{"VelocityChangeLightBody", Push::VelocityChange, 0.1f, 3.0f, 3.0f},
                      PushCase{"ImpulseDividesByMass", Push::Impulse, 10.0f, 3.0f, 0.3f},
                      PushCase{"ForceActsForOneStep", Push::Force, 2.0f, 10.0f, 10.0f / 2.0f * DT}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Velocity, SettersWakeASleepingBodyAndMassChangesImpulses) {
    PhysicsWorld world;
    world.Add(BoxDesc({0, -0.5f, 0}, {10, 1, 10}));
    ObjectDesc d = BallDesc({0, 0.25f, 0}, 0.25f);
    d.mass = 2.0f;
    const ObjectId ball = world.Add(d);
    StepFor(world, 200);
    ASSERT_TRUE(world.IsSleeping(ball));
    // Setting a velocity has to wake the body by itself, with no WakeUp call. One step at 1 unit/s
    // covers about 0.02 units, hence the 0.01 bound below.
    world.SetLinearVelocity(ball, {1, 0, 0});
    world.Step(DT);
    EXPECT_FALSE(world.IsSleeping(ball));
    EXPECT_GT(world.GetPose(ball).position.x, 0.01f);

    world.SetLinearVelocity(ball, {0, 0, 0});
    world.SetGravity({0, 0, 0});
    world.SetMass(ball, 4.0f);
    EXPECT_EQ(world.Mass(ball), 4.0f);
    world.AddImpulse(ball, {0, 0, 8});
    // Read without a step in between, because an impulse changes velocity at once. 8 / 4 = 2
    // proves the new mass is used; the old mass of 2 would give 4.
    EXPECT_NEAR(world.LinearVelocity(ball).z, 2.0f, 1e-5f);
}

// Expects 10 · 0.98^50, about 3.642. Exponential decay would give 3.679, outside the tolerance,
// and damping by (1 - drag)^dt would stop the ball outright at a drag of 1.
TEST(Damping, ScalesVelocityByOneMinusDragTimesDtEachStep) {
    PhysicsWorld world;
    ObjectDesc d = BallDesc({0, 0, 0}, 0.5f);
    d.useGravity = false;
    d.linearDamping = 1.0f;
    const ObjectId ball = world.Add(d);
    world.SetLinearVelocity(ball, {10, 0, 0});
    StepFor(world, 50);
    EXPECT_NEAR(world.LinearVelocity(ball).x, 10.0f * std::pow(1.0f - DT, 50.0f), 1e-3f);
}

// --- Kinematic bodies
TEST(Kinematic, PoseThroughMotionStateGivesVelocityAndPushesSleepers) {
    PhysicsWorld world;
    world.Add(BoxDesc({0, -0.5f, 0}, {20, 1, 20}));
    const ObjectId ball = world.Add(BallDesc({0, 0.25f, 0}, 0.25f));
    const ObjectId pusher = world.Add(BoxDesc({-3, 0.5f, 0}, {1, 1, 1}, MotionKind::Kinematic));
    StepFor(world, 150);
    ASSERT_TRUE(world.IsSleeping(ball));

    // The pose set between steps reads back at once; Bullet derives the velocity in the step.
    float x = -3.0f;
    // The pusher travels from x = -3 to 1 at 0.04 per step, which is 2 units/s. Its front face is
    // 0.5 ahead of its centre and meets the ball's near side at -0.25 after about 57 steps. From
    // then on the ball's centre should stay about 0.75 ahead of x, so the final bound of 0.4
    // leaves slack.
    for (int i = 0; i < 100; ++i) {
        x += 2.0f * DT;
        world.SetPose(pusher, {x, 0.5f, 0}, IDENTITY);
        EXPECT_EQ(world.GetPose(pusher).position.x, x);
        world.Step(DT);
    }
    EXPECT_NEAR(world.LinearVelocity(pusher).x, 2.0f, 1e-3f);
    EXPECT_NEAR(world.GetPose(pusher).position.y, 0.5f, 1e-6f);
    // The moving kinematic box woke the sleeping ball and shoved it ahead.
    EXPECT_GT(world.GetPose(ball).position.x, x + 0.4f);
}

TEST(Kinematic, BecomingDynamicKeepsItsMotionAndFalls) {
    PhysicsWorld world;
    ObjectDesc d = BoxDesc({0, 5, 0}, {0.5f, 0.5f, 0.5f}, MotionKind::Kinematic);
    d.mass = 3.0f;
    const ObjectId body = world.Add(d);
    float x = 0.0f;
    for (int i = 0; i < 10; ++i) {
        x += 2.0f * DT;
        world.SetPose(body, {x, 5, 0}, IDENTITY);
        world.Step(DT);
    }
    // The velocity derived from the last poses must survive the switch, as must the mass given
    // while the body was still kinematic. In the 25 steps that follow it coasts 1 unit further
    // along x and falls about 1.28, to y near 3.72.
    world.SetKinematic(body, false);
    EXPECT_EQ(world.Motion(body), MotionKind::Dynamic);
    EXPECT_EQ(world.Mass(body), 3.0f);
    EXPECT_NEAR(world.LinearVelocity(body).x, 2.0f, 1e-3f);
    StepFor(world, 25);
    const Pose fallen = world.GetPose(body);
    EXPECT_NEAR(fallen.position.x, x + 2.0f * DT * 25, 1e-3f);
    EXPECT_LT(fallen.position.y, 4.0f);

    // And back: it holds the pose it is given.
    world.SetKinematic(body, true);
    StepFor(world, 25);
    EXPECT_EQ(world.GetPose(body).position, fallen.position);
}

// --- A shape off its object's origin
TEST(OffsetShape, PoseReadsBackAndTheObjectSwingsAboutTheSpinningShape) {
    PhysicsWorld world;
    const glm::vec3 center{1.0f, 0.5f, 0.0f};
    ObjectDesc d = BoxDesc({2, 3, 4}, {0.4f, 0.4f, 0.4f}, MotionKind::Dynamic);
    d.shape.center = center;
    d.useGravity = false;
    // A tilted start matters: with no rotation, code that forgot to turn the shape's offset into
    // world space would still read back the right pose.
    const glm::quat turned = glm::angleAxis(0.7f, glm::normalize(glm::vec3(0.3f, 1.0f, 0.2f)));
    d.rotation = turned;
    const ObjectId body = world.Add(d);
    const Pose placed = world.GetPose(body);
    EXPECT_NEAR(glm::distance(placed.position, glm::vec3(2, 3, 4)), 0.0f, 1e-5f);
    // q and -q are the same rotation, so only the size of the dot product counts.
    EXPECT_NEAR(std::abs(glm::dot(placed.rotation, turned)), 1.0f, 1e-5f);

    // Spinning in place, the shape's centre stays put and the object's origin swings round it.
    const glm::vec3 pivot = placed.position + placed.rotation * center;
    world.SetAngularVelocity(body, {0, 3, 0});
    for (int i = 0; i < 20; ++i) {
        world.Step(DT);
        const Pose p = world.GetPose(body);
        EXPECT_NEAR(glm::distance(p.position + p.rotation * center, pivot), 0.0f, 1e-4f) << "step " << i;
    }
    // Guards the loop above, which a body that never turned would also pass.
    EXPECT_GT(glm::distance(world.GetPose(body).position, placed.position), 0.5f);
}

// --- Sleep
struct SleepCase {
    const char* name;
    float linear;
    float angular;
    bool sleeps;
};

class SleepThresholds : public ::testing::TestWithParam<SleepCase> {};

// The ball starts 0.01 above its resting height and gets six seconds to settle. With zero
// thresholds it must stay awake even at rest, since no speed is below zero.
TEST_P(SleepThresholds, RestingBallSleepsOnlyWhenBelowItsThresholds) {
    const SleepCase& c = GetParam();
    PhysicsWorld world;
    world.Add(BoxDesc({0, -0.5f, 0}, {10, 1, 10}));
    const ObjectId ball = world.Add(BallDesc({0, 0.26f, 0}, 0.25f));
    world.SetSleepThresholds(ball, c.linear, c.angular);
    StepFor(world, 300);
    EXPECT_EQ(world.IsSleeping(ball), c.sleeps);
}

INSTANTIATE_TEST_SUITE_P(Thresholds, SleepThresholds,
                         ::testing::Values(SleepCase{"Defaults", DEFAULT_SLEEP_LINEAR, DEFAULT_SLEEP_ANGULAR, true},
                                           SleepCase{"Zero", 0.0f, 0.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Materials combine by averaging (Bullet multiplies)
TEST(Materials, RestitutionAveragesWithTheGround) {
    PhysicsWorld world;
    world.Add(BoxDesc({0, -0.5f, 0}, {10, 1, 10})); // restitution 0
    ObjectDesc d = BallDesc({0, 2.25f, 0}, 0.25f);
    d.restitution = 1.0f;
    const ObjectId ball = world.Add(d);
    // Combined 0.5: the bounce rises e² = 0.25 of the 2-unit drop. A product would not bounce.
    float apex = 0.0f;
    bool bounced = false;
    for (int i = 0; i < 150; ++i) {
        world.Step(DT);
        const float vy = world.LinearVelocity(ball).y;
        // The apex is tracked only once the ball moves upward, otherwise the starting height of 2
        // units would win. If it never bounces, apex stays 0 and the check fails.
        if (vy > 0.0f) {
            bounced = true;
        }
        if (bounced) {
            apex = std::max(apex, world.GetPose(ball).position.y - 0.25f);
        }
        if (bounced && vy < 0.0f) {
            break;
        }
    }
    EXPECT_NEAR(apex, 0.5f, 0.08f);
}

TEST(Materials, FrictionAveragesWithTheGround) {
    PhysicsWorld world;
    ObjectDesc ground = BoxDesc({0, -0.5f, 0}, {40, 1, 40});
    ground.friction = 0.0f;
    world.Add(ground);
    ObjectDesc d = BoxDesc({0, 0.5f, 0}, {1, 1, 1}, MotionKind::Dynamic);
    d.friction = 1.0f;
    d.angularDamping = 0.0f;
    const ObjectId box = world.Add(d);
    StepFor(world, 10);
    // The box settles for ten steps first, so friction acts from the start of the slide. It should
    // stop after 5 / (0.5 · 9.81), about 1 s, well within the 3 s that follow. Without friction it
    // would cover 15 units and still be on the ground.
    world.SetLinearVelocity(box, {5, 0, 0});
    StepFor(world, 150);
    // Combined 0.5: it stops after v²/(2·μ·g) = 2.55 units. A product of 0 would slide on.
    EXPECT_NEAR(world.GetPose(box).position.x, 25.0f / (2.0f * 0.5f * 9.81f), 0.25f);
    EXPECT_NEAR(world.LinearVelocity(box).x, 0.0f, 1e-3f);
}

// --- Misuse
TEST(Misuse, UnknownIdsThrowAndContentMistakesAreLogged) {
    PhysicsWorld world;
    EXPECT_THROW(world.GetPose(42), std::out_of_range);
    EXPECT_THROW(world.SetLinearVelocity(42, {1, 0, 0}), std::out_of_range);
    EXPECT_FALSE(world.Remove(42));
    EXPECT_FALSE(world.RemoveJoint(7));
    ObjectDesc bad = BallDesc({0, 0, 0}, 0.5f);
    bad.layer = 32;
    EXPECT_THROW(world.Add(bad), std::out_of_range);
    // A rejected Add must leave nothing behind, so the count is checked before any valid body goes
    // in.
    EXPECT_EQ(world.ObjectCount(), 0u);

    LogCapture log;
    ObjectDesc massless = BallDesc({0, 0, 0}, 0.0f);
    massless.mass = 0.0f;
    // One Add reports both mistakes and still returns a usable id, with the mass replaced by 1.
    const ObjectId id = world.Add(massless);
    EXPECT_TRUE(log.HasErrorContaining("mass"));
    EXPECT_TRUE(log.HasErrorContaining("sphere radius"));
    EXPECT_EQ(world.Mass(id), 1.0f);
    // A zero-length step is logged and not counted.
    world.Step(0.0f);
    EXPECT_TRUE(log.HasErrorContaining("step"));
    EXPECT_EQ(world.StepCount(), 0u);
    const ObjectId ground = world.Add(BoxDesc({0, -1, 0}, {1, 1, 1}));
    // A static body stays static when asked to become kinematic.
    world.SetKinematic(ground, true);
    EXPECT_EQ(world.Motion(ground), MotionKind::Static);
}

} // namespace
