// Two worlds given the same calls must stay identical, poses and events alike: replays, bots
// and headless tests depend on it.
#include <gtest/gtest.h>

#include <random>

#include "PhysicsTestSupport.h"

using namespace physics_test;

namespace {

struct Scene {
    PhysicsWorld world;
    std::vector<ObjectId> ids;
    ObjectId mover = NO_OBJECT;
    std::vector<ObjectId> row; // balls resting in the walking box's way, also in ids
};

void Build(Scene& s) {
    std::mt19937 rng(2024);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    PhysicsWorld& w = s.world;
    w.SetLayerCollision(3, 4, false);
    s.ids.push_back(w.Add(BoxDesc({0, -0.5f, 0}, {30, 1, 30})));
    s.ids.push_back(w.Add(BoxDesc({0, 1, 0}, {4, 2, 4}, MotionKind::Static, true)));
    s.mover = w.Add(BoxDesc({-6, 0.5f, 0}, {1, 1, 1}, MotionKind::Kinematic));
    s.ids.push_back(s.mover);
    for (int i = 0; i < 60; ++i) {
        ObjectDesc d = (i % 3 == 0) ? BoxDesc({}, {0.4f, 0.4f, 0.4f}, MotionKind::Dynamic) : BallDesc({}, 0.2f);
        d.position = {u(rng) * 3, 1 + float(i) * 0.3f, u(rng) * 3};
        d.rotation = glm::normalize(glm::quat(1, u(rng), u(rng), u(rng)));
        d.restitution = 0.5f + 0.4f * u(rng);
        d.layer = 3 + i % 2;
        d.continuous = i % 5 == 0;
        s.ids.push_back(w.Add(d));
        w.SetLinearVelocity(s.ids.back(), {u(rng) * 4, 0, u(rng) * 4});
    }
    for (int i = 0; i < 8; ++i) {
        ObjectDesc d = BallDesc({-4.2f + 1.2f * float(i), 0.2f, 0}, 0.2f);
        d.layer = 3;
        s.row.push_back(w.Add(d));
        s.ids.push_back(s.row.back());
    }
}

// What both worlds are given at a step: the walking box, and now and then a teleport, a new
// material, a kick, a change of layer, of gravity and a removal, each right before a step whose
// narrow phase would otherwise repeat the last one's after-step pass.
void Drive(Scene& s, int step) {
    PhysicsWorld& w = s.world;
    const float x = -6.0f + 12.0f * float(step % 250) / 250.0f;
    w.SetPose(s.mover, {x, 0.5f, 0}, glm::quat(1, 0, 0, 0));
    // The box reaches the row's last three balls at about steps 190, 215 and 240.
    const auto lift = [&](ObjectId id) {
        const Pose p = w.GetPose(id);
        w.SetPose(id, p.position + glm::vec3(0, 0.05f, 0), p.rotation);
    };
    switch (step) {
    case 120: lift(s.row[5]); break;
    case 160: w.SetMaterial(s.row[6], 0.05f, 0.95f); break;
    case 180: w.SetLinearVelocity(s.row[7], {0, 0, 0.5f}); break;
    case 250:
        w.SetGravity({0, -4, 1});
        w.Remove(s.ids[10]);
        break;
    case 300: w.SetLayer(s.ids[23], 3 + (w.Layer(s.ids[23]) == 3 ? 1 : 0)); break;
    default: break;
    }
}

struct SideBySide {
    const char* name;
    bool skipInSecond; // the second world tests every pair in every pass
};

class Determinism : public ::testing::TestWithParam<SideBySide> {};

// Identical worlds stay identical; and a world that skips repeating a sphere's test with a box
// or a sphere stays identical, step by step, to one that repeats every test.
TEST_P(Determinism, WorldsGivenTheSameCallsStayIdenticalFor500Steps) {
    Scene one;
    Scene two;
    Build(one);
    Build(two);
    two.world.SetSkipRepeatedTests(GetParam().skipInSecond);
    one.world.SetSkipRepeatedTests(true);
    size_t events = 0;
    for (int step = 1; step <= 500; ++step) {
        for (Scene* s : {&one, &two}) {
            Drive(*s, step);
            s->world.Step(DT);
        }
        ASSERT_EQ(one.world.Events(), two.world.Events()) << "step " << step;
        events += one.world.Events().size();
        for (size_t i = 0; i < one.ids.size(); ++i) {
            if (!one.world.Contains(one.ids[i])) {
                continue;
            }
            const Pose a = one.world.GetPose(one.ids[i]);
            const Pose b = two.world.GetPose(two.ids[i]);
            ASSERT_EQ(a.position, b.position) << "object " << one.ids[i] << " at step " << step;
            ASSERT_EQ(a.rotation, b.rotation) << "object " << one.ids[i] << " at step " << step;
            ASSERT_EQ(one.world.LinearVelocity(one.ids[i]), two.world.LinearVelocity(two.ids[i]))
                << "object " << one.ids[i] << " at step " << step;
        }
    }
    EXPECT_GT(events, 1000u) << "the scene must be busy enough to mean something";
    EXPECT_GT(one.world.SkippedRepeatedTests(), 1000u) << "the repeats must really be skipped";
    if (!GetParam().skipInSecond) {
        EXPECT_EQ(two.world.SkippedRepeatedTests(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Worlds, Determinism,
                         ::testing::Values(SideBySide{"BothSkipRepeats", true},
                                           SideBySide{"OneRepeatsEveryTest", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
