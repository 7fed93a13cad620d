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
}

TEST(Determinism, IdenticalWorldsStayIdenticalFor500Steps) {
    Scene one;
    Scene two;
    Build(one);
    Build(two);
    size_t events = 0;
    for (int step = 1; step <= 500; ++step) {
        for (Scene* s : {&one, &two}) {
            const float x = -6.0f + 12.0f * float(step % 250) / 250.0f;
            s->world.SetPose(s->mover, {x, 0.5f, 0}, glm::quat(1, 0, 0, 0));
            if (step == 250) {
                s->world.SetGravity({0, -4, 1});
                s->world.Remove(s->ids[10]);
            }
            s->world.Step(DT);
        }
        ASSERT_EQ(one.world.Events(), two.world.Events()) << "step " << step;
        events += one.world.Events().size();
    }
    for (size_t i = 0; i < one.ids.size(); ++i) {
        if (!one.world.Contains(one.ids[i])) {
            continue;
        }
        const Pose a = one.world.GetPose(one.ids[i]);
        const Pose b = two.world.GetPose(two.ids[i]);
        EXPECT_EQ(a.position, b.position) << "object " << one.ids[i];
        EXPECT_EQ(a.rotation, b.rotation) << "object " << one.ids[i];
    }
    EXPECT_GT(events, 1000u) << "the scene must be busy enough to mean something";
}

} // namespace
