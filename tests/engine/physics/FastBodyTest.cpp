// Small fast bodies against thin things: the trigger sweep and CCD. Each test fires a few
// hundred balls at once, side by side on a layer that does not collide with itself, each
// starting at a random point within one step's travel.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>

#include "PhysicsTestSupport.h"

using namespace physics_test;

namespace {

constexpr int BALLS = 300;
constexpr int BALL_LAYER = 1;
constexpr float SPACING = 0.3f;

struct Volley {
    std::vector<ObjectId> balls;
};

// Balls lined up along x at z = start - u·(one step of travel), all flying +z. A capsule
// length > 0 fires capsules lying along x instead.
Volley Fire(PhysicsWorld& world, float radius, float speed, float start, bool continuous, unsigned seed,
            float capsuleLength = 0.0f) {
    world.SetLayerCollision(BALL_LAYER, BALL_LAYER, false);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> offset(0.0f, speed * DT);
    Volley v;
    for (int i = 0; i < BALLS; ++i) {
        ObjectDesc d =
            BallDesc({float(i) * SPACING, 0, start - offset(rng)}, radius, MotionKind::Dynamic, false, BALL_LAYER);
        if (capsuleLength > 0.0f) {
            d.shape = ShapeDesc::Capsule(radius, capsuleLength, 0);
        }
        d.useGravity = false;
        d.continuous = continuous;
        const ObjectId id = world.Add(d);
        world.SetLinearVelocity(id, {0, 0, speed});
        v.balls.push_back(id);
    }
    return v;
}

float Width() { return float(BALLS) * SPACING + 2.0f; }

// --- A thin trigger crossed at 20 units/s (0.4 per step).
struct SweepCase {
    const char* name;
    float radius;
    float thickness;
    bool sweep;
    bool continuous;
    float capsuleLength;
};

class ThinTrigger : public ::testing::TestWithParam<SweepCase> {};

TEST_P(ThinTrigger, CrossingsAreCaughtWithTheSweep) {
    const SweepCase& c = GetParam();
    constexpr float SPEED = 20.0f;
    PhysicsWorld world;
    world.SetTriggerSweep(c.sweep);
    const ObjectId trigger =
        world.Add(BoxDesc({Width() / 2 - 1, 0, 0}, {Width(), 2, c.thickness}, MotionKind::Static, true));
    const Volley volley = Fire(world, c.radius, SPEED, -2.0f, c.continuous, 7, c.capsuleLength);

    std::map<ObjectId, int> enters;
    std::map<ObjectId, int> exits;
    for (const StepEvent& s : StepFor(world, 15)) {
        ASSERT_EQ(s.event.a, trigger);
        if (s.event.type == ContactType::TriggerEnter) {
            ++enters[s.event.b];
        } else if (s.event.type == ContactType::TriggerExit) {
            ++exits[s.event.b];
        }
    }
    int caught = 0;
    for (ObjectId ball : volley.balls) {
        EXPECT_LE(enters[ball], 1);
        EXPECT_EQ(enters[ball], exits[ball]) << "every entry ends with one exit";
        caught += enters[ball];
        EXPECT_GT(world.GetPose(ball).position.z, 3.0f) << "a trigger never stops anything";
    }
    const float rate = float(caught) / float(BALLS);
    std::printf("[ measure  ] %s r=%.2f through %.2f trigger, sweep %s, CCD %s: caught %d of %d (%.0f %%)\n",
                c.capsuleLength > 0.0f ? "capsule" : "ball", c.radius, c.thickness, c.sweep ? "on" : "off",
                c.continuous ? "on" : "off", caught, BALLS, rate * 100.0f);
    if (c.sweep) {
        EXPECT_EQ(caught, BALLS);
    } else {
        // Stepping alone sees a crossing only when a step ends inside the overlap band of
        // 2r + thickness out of 0.4 units of travel.
        EXPECT_NEAR(rate, (2.0f * c.radius + c.thickness) / (SPEED * DT), 0.08f);
    }
}

INSTANTIATE_TEST_SUITE_P(Radii, ThinTrigger,
                         ::testing::Values(SweepCase{"Radius005NoSweep", 0.05f, 0.2f, false, false, 0.0f},
                                           SweepCase{"Radius005Sweep", 0.05f, 0.2f, true, false, 0.0f},
                                           SweepCase{"Radius002NoSweep", 0.02f, 0.2f, false, false, 0.0f},
                                           SweepCase{"Radius002Sweep", 0.02f, 0.2f, true, false, 0.0f},
                                           SweepCase{"PaperThinTriggerSweep", 0.05f, 0.01f, true, false, 0.0f},
                                           SweepCase{"ContinuousBallSweep", 0.05f, 0.2f, true, true, 0.0f},
                                           SweepCase{"CapsuleSweep", 0.05f, 0.2f, true, false, 0.25f}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- CCD against a thin solid wall. Each ball gets its own 2 x 2 wall: Bullet's convex cast
// loses precision against a single wall some 4000 times wider than thick (92 x 0.02 let 24
// of 300 continuous balls through), which is not the case under test here.
constexpr int GRID_COLUMNS = 20;
constexpr float GRID_SPACING = 3.0f;

glm::vec2 GridCell(int i) { return {float(i % GRID_COLUMNS) * GRID_SPACING, float(i / GRID_COLUMNS) * GRID_SPACING}; }

struct WallCase {
    const char* name;
    float radius;
    float speed;
    float thickness;
};

class ThinWall : public ::testing::TestWithParam<WallCase> {};

TEST_P(ThinWall, ContinuousBallsNeverTunnel) {
    const WallCase& c = GetParam();
    int passed[2] = {0, 0};
    for (int continuous = 0; continuous < 2; ++continuous) {
        PhysicsWorld world;
        world.SetLayerCollision(BALL_LAYER, BALL_LAYER, false);
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> offset(0.0f, c.speed * DT);
        Volley volley;
        for (int i = 0; i < BALLS; ++i) {
            const glm::vec2 cell = GridCell(i);
            world.Add(BoxDesc({cell.x, cell.y, 0}, {2, 2, c.thickness}));
            ObjectDesc d =
                BallDesc({cell.x, cell.y, -1.0f - offset(rng)}, c.radius, MotionKind::Dynamic, false, BALL_LAYER);
            d.useGravity = false;
            d.continuous = continuous == 1;
            volley.balls.push_back(world.Add(d));
            world.SetLinearVelocity(volley.balls.back(), {0, 0, c.speed});
        }
        std::map<ObjectId, int> hits;
        for (const StepEvent& s : StepFor(world, 12)) {
            if (s.event.type == ContactType::CollisionEnter && s.event.b == s.event.a + 1) {
                ++hits[s.event.b]; // each ball is added right after its own wall
            }
        }
        for (ObjectId ball : volley.balls) {
            const bool through = world.GetPose(ball).position.z > 0.0f;
            passed[continuous] += through ? 1 : 0;
            if (continuous == 1) {
                EXPECT_FALSE(through);
                EXPECT_GE(hits[ball], 1) << "a stopped ball reports its collision";
            }
        }
    }
    std::printf("[ measure  ] ball r=%.2f at %.0f units/s vs %.2f wall: %d of %d tunnelled without CCD, %d with\n",
                c.radius, c.speed, c.thickness, passed[0], BALLS, passed[1]);
    EXPECT_EQ(passed[1], 0);
    EXPECT_GT(passed[0], 0) << "the case must be hard enough to tunnel without CCD";
}

INSTANTIATE_TEST_SUITE_P(Cases, ThinWall,
                         ::testing::Values(WallCase{"Ball005At100", 0.05f, 100.0f, 0.02f},
                                           WallCase{"Ball012At30", 0.12f, 30.0f, 0.05f}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
