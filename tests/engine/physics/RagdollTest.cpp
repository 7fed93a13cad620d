// Joints and the ragdoll death recipe; removing jointed bodies; tearing a full world down.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "PhysicsTestSupport.h"

using namespace physics_test;

namespace {

constexpr int BONES = 5;
constexpr float BONE_RADIUS = 0.1f;
constexpr float BONE_LENGTH = 0.5f;
constexpr float BASE_Y = 0.5f;

// Cone twist twists about the frame's x axis; turn x onto the bone's y axis.
const glm::quat TWIST_ALONG_Y = glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 0, 1));

struct Chain {
    std::vector<ObjectId> bones;
    std::vector<JointId> joints;
    std::vector<std::pair<JointFrame, JointFrame>> frames;
};

// A vertical chain of kinematic capsules standing on the ground, jointed end to end: cone twists
// and hinges in turn, as hips and knees would be.
Chain BuildChain(PhysicsWorld& world, float x = 0.0f) {
    Chain c;
    for (int i = 0; i < BONES; ++i) {
        ObjectDesc d;
        d.shape = ShapeDesc::Capsule(BONE_RADIUS, BONE_LENGTH, 1);
        d.motion = MotionKind::Kinematic;
        d.mass = 2.0f;
        d.position = {x, BASE_Y + BONE_LENGTH * float(i), 0};
        d.linearDamping = 0.05f;
        d.angularDamping = 0.85f;
        c.bones.push_back(world.Add(d));
    }
    for (int i = 0; i + 1 < BONES; ++i) {
        JointFrame top{{0, BONE_LENGTH / 2, 0}, TWIST_ALONG_Y};
        JointFrame bottom{{0, -BONE_LENGTH / 2, 0}, TWIST_ALONG_Y};
        if (i % 2 == 0) {
            c.joints.push_back(world.AddConeTwist(c.bones[i], c.bones[i + 1], top, bottom, 0.7f, 0.7f, 0.3f));
        } else {
            top.rotation = bottom.rotation = glm::quat(1, 0, 0, 0);
            c.joints.push_back(world.AddHinge(c.bones[i], c.bones[i + 1], top, bottom, -1.5f, 0.2f));
        }
        c.frames.push_back({top, bottom});
    }
    return c;
}

glm::vec3 Anchor(const PhysicsWorld& world, ObjectId id, const JointFrame& frame) {
    const Pose p = world.GetPose(id);
    return p.position + p.rotation * frame.position;
}

float WorstJointGap(const PhysicsWorld& world, const Chain& c) {
    float worst = 0.0f;
    for (size_t j = 0; j < c.joints.size(); ++j) {
        const glm::vec3 gap =
            Anchor(world, c.bones[j], c.frames[j].first) - Anchor(world, c.bones[j + 1], c.frames[j].second);
        worst = std::max(worst, glm::length(gap));
    }
    return worst;
}

TEST(Ragdoll, KinematicChainHoldsThenGoesLimpAndFalls) {
    PhysicsWorld world;
    const ObjectId ground = world.Add(BoxDesc({0, -0.5f, 0}, {20, 1, 20}));
    const Chain chain = BuildChain(world);
    EXPECT_EQ(world.JointCount(), size_t(BONES - 1));

    // Animated: carried sideways at 1 unit/s, it keeps its shape and reports nothing (kinematic
    // against static, and linked bones do not collide).
    for (int step = 1; step <= 30; ++step) {
        for (int i = 0; i < BONES; ++i) {
            world.SetPose(chain.bones[i], {DT * float(step), BASE_Y + BONE_LENGTH * float(i), 0},
                          glm::quat(1, 0, 0, 0));
        }
        world.Step(DT);
        EXPECT_TRUE(world.Events().empty());
    }
    const float top = world.GetPose(chain.bones.back()).position.y;

    // Death: every bone dynamic, carrying on with its animated velocity.
    for (ObjectId bone : chain.bones) {
        world.SetKinematic(bone, false);
        EXPECT_NEAR(world.LinearVelocity(bone).x, 1.0f, 1e-3f);
    }
    const auto log = StepFor(world, 250);

    float highest = 0.0f;
    for (ObjectId bone : chain.bones) {
        highest = std::max(highest, world.GetPose(bone).position.y);
    }
    std::printf(
        "[ measure  ] ragdoll chain: top bone %.2f high while animated, highest bone %.2f after 5 s limp, "
        "worst joint gap %.4f\n",
        top, highest, WorstJointGap(world, chain));
    EXPECT_LT(highest, 0.6f) << "the chain collapsed onto the ground (stood " << top << " high)";
    EXPECT_LT(WorstJointGap(world, chain), 0.05f) << "joints held the bones together";
    bool groundHit = false;
    for (const StepEvent& s : log) {
        const bool linked = std::abs(int(s.event.a) - int(s.event.b)) == 1 && s.event.a != ground;
        EXPECT_FALSE(linked) << "bones " << s.event.a << " and " << s.event.b << " are jointed";
        groundHit = groundHit || (s.event.type == ContactType::CollisionEnter && s.event.a == ground);
    }
    EXPECT_TRUE(groundHit);
}

TEST(Ragdoll, RemovingJointsAndJointedBodies) {
    PhysicsWorld world;
    world.Add(BoxDesc({0, -0.5f, 0}, {20, 1, 20}));
    Chain chain = BuildChain(world);
    for (ObjectId bone : chain.bones) {
        world.SetKinematic(bone, false);
    }
    StepFor(world, 20);

    EXPECT_TRUE(world.RemoveJoint(chain.joints[0]));
    EXPECT_FALSE(world.RemoveJoint(chain.joints[0]));
    EXPECT_EQ(world.JointCount(), size_t(BONES - 2));
    // The middle bone takes its two joints with it.
    ASSERT_TRUE(world.Remove(chain.bones[2]));
    EXPECT_EQ(world.JointCount(), size_t(BONES - 4));
    EXPECT_THROW(world.AddHinge(chain.bones[1], chain.bones[2], {}, {}, 0, 1), std::out_of_range);
    EXPECT_THROW(world.AddHinge(chain.bones[1], chain.bones[1], {}, {}, 0, 1), std::invalid_argument);

    // A disabled bone's joint leaves the world with it and comes back with it.
    world.SetEnabled(chain.bones[3], false);
    for (const StepEvent& s : StepFor(world, 100)) {
        EXPECT_NE(s.event.a, chain.bones[2]);
        EXPECT_NE(s.event.b, chain.bones[2]);
        EXPECT_NE(s.event.a, chain.bones[3]);
        EXPECT_NE(s.event.b, chain.bones[3]);
    }
    world.SetEnabled(chain.bones[3], true);
    EXPECT_EQ(world.JointCount(), size_t(BONES - 4));
    StepFor(world, 100);
    const glm::vec3 gap =
        Anchor(world, chain.bones[3], chain.frames[3].first) - Anchor(world, chain.bones[4], chain.frames[3].second);
    EXPECT_LT(glm::length(gap), 0.05f);
}

TEST(Teardown, WorldFullOfEverythingGoesQuietly) {
    // Run under the sanitizers: joints, CCD balls mid-flight (their speculative contacts still
    // held by Bullet), a ball sleeping in a trigger, disabled objects, all freed by the world.
    auto world = std::make_unique<PhysicsWorld>();
    world->Add(BoxDesc({0, -0.5f, 0}, {20, 1, 20}));
    world->Add(BoxDesc({0, 0.5f, 0}, {2, 1, 2}, MotionKind::Static, true));
    world->Add(BallDesc({0, 0.3f, 0}, 0.25f));
    BuildChain(*world, 5.0f);
    const Chain limp = BuildChain(*world, -5.0f);
    for (ObjectId bone : limp.bones) {
        world->SetKinematic(bone, false);
    }
    world->SetEnabled(limp.bones[1], false);
    std::vector<ObjectId> balls;
    for (int i = 0; i < 20; ++i) {
        ObjectDesc d = BallDesc({-8.0f + float(i) * 0.8f, 3, -4}, 0.05f);
        d.continuous = true;
        balls.push_back(world->Add(d));
        world->SetLinearVelocity(balls.back(), {0, -60, 8});
    }
    for (int i = 0; i < 3; ++i) {
        world->Step(DT);
    }
    // Mid-flight, CCD has speculative contacts against the ground for every ball.
    for (ObjectId ball : balls) {
        EXPECT_GT(world->GetPose(ball).position.y, -0.01f) << "1.2 units a step through a 1-unit floor";
    }
    world.reset();
}

} // namespace
