// The physics system on scene objects: colliders and rigid bodies as components, transforms
// pushed and pulled, contact notifications routed to components, rays, gravity.
//
// Timing: frames are 1/60 s on the simulated clock and fixed steps 0.02 s, so fixed step k runs
// at the start of frame ceil(1.2·k) + 1, before that frame's updates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FieldAccess.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/loop/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

constexpr float GRAVITY = 9.81f;
constexpr float DT = 0.02f;

struct Heard {
    std::string who;   // the receiving object
    std::string what;  // "TriggerEnter", "CollisionStay", ...
    std::string other; // trigger: the other collider's object; collision: Collision::otherObject
    std::string otherCollider;
    std::uint64_t step = 0;
    std::uint64_t frame = 0;
    glm::vec3 relativeVelocity{0.0f};
    glm::vec3 normal{0.0f};
};
std::vector<Heard> g_heard;

std::uint64_t StepNow() { return PhysicsSystem::Current()->World().StepCount(); }

// Writes down every contact notification its object receives.
class Ear : public Component {
    HH_COMPONENT(Ear)
public:
    std::function<void(Ear&)> onCollisionEnter;
    std::function<void(Ear&)> onTriggerEnter;

    void OnTriggerEnter(Collider& c) override {
        Trigger("TriggerEnter", c);
        if (onTriggerEnter) {
            onTriggerEnter(*this);
        }
    }
    void OnTriggerStay(Collider& c) override { Trigger("TriggerStay", c); }
    void OnTriggerExit(Collider& c) override { Trigger("TriggerExit", c); }
    void OnCollisionEnter(const Collision& c) override {
        Collide("CollisionEnter", c);
        if (onCollisionEnter) {
            onCollisionEnter(*this);
        }
    }
    void OnCollisionStay(const Collision& c) override { Collide("CollisionStay", c); }
    void OnCollisionExit(const Collision& c) override { Collide("CollisionExit", c); }

private:
    void Trigger(const char* what, Collider& c) {
        g_heard.push_back({Object().Name(), what, c.Object().Name(), c.Object().Name(), StepNow(), Time::FrameCount()});
    }
    void Collide(const char* what, const Collision& c) {
        Heard h{Object().Name(),   what, c.otherObject->Name(), c.collider->Object().Name(), StepNow(),
                Time::FrameCount()};
        h.relativeVelocity = c.relativeVelocity;
        h.normal = c.contacts.at(0).normal;
        g_heard.push_back(h);
    }
};

// Moves its object at a constant velocity: per frame (as animation does) or per fixed step.
class Mover : public Component {
    HH_COMPONENT(Mover)
public:
    glm::vec3 velocity{0.0f};
    bool perFixedStep = false;

protected:
    void OnUpdate() override {
        if (!perFixedStep) {
            GetTransform().SetPosition(GetTransform().Position() + velocity * Time::DeltaTime());
        }
    }
    void OnFixedUpdate() override {
        if (perFixedStep) {
            GetTransform().SetPosition(GetTransform().Position() + velocity * Time::DeltaTime());
        }
    }
};

std::vector<Heard> Of(const std::string& who, const std::string& what) {
    std::vector<Heard> out;
    std::copy_if(g_heard.begin(), g_heard.end(), std::back_inserter(out),
                 [&](const Heard& h) { return h.who == who && h.what == what; });
    return out;
}

std::vector<std::uint64_t> Steps(const std::vector<Heard>& heard) {
    std::vector<std::uint64_t> steps;
    for (const Heard& h : heard) {
        steps.push_back(h.step);
    }
    return steps;
}

std::vector<std::uint64_t> Range(std::uint64_t first, std::uint64_t last) {
    std::vector<std::uint64_t> r;
    for (std::uint64_t i = first; i <= last; ++i) {
        r.push_back(i);
    }
    return r;
}

class SceneGlue : public ::testing::Test {
protected:
    void SetUp() override { g_heard.clear(); }

    SceneObject& Make(const std::string& name, glm::vec3 position, SceneObject* parent = nullptr) {
        SceneObject& o = engine.GetScene().CreateObject(name, parent);
        o.GetTransform().SetLocalPosition(position);
        return o;
    }
    // A 10 x 1 x 10 slab whose top is at y = 0.
    SceneObject& Floor() {
        SceneObject& floor = Make("Floor", {0, -0.5f, 0});
        floor.AddComponent<BoxCollider>().SetSize({10, 1, 10});
        floor.AddComponent<Ear>();
        return floor;
    }
    SceneObject& Ball(glm::vec3 position, float radius = 0.5f) {
        SceneObject& ball = Make("Ball", position);
        ball.AddComponent<Rigidbody>();
        ball.AddComponent<SphereCollider>().SetRadius(radius);
        return ball;
    }
    // Ahead of the kinematic crossings: a unit trigger box at the origin.
    SceneObject& Trigger() {
        SceneObject& trigger = Make("Trigger", {0, 0, 0});
        trigger.AddComponent<BoxCollider>().SetTrigger(true);
        trigger.AddComponent<Ear>();
        return trigger;
    }
    // A kinematic sphere of radius 0.25 from x = -2.02 at 3 units/s, moved in Update. At fixed
    // step k it stands at x = -2.02 + 0.05·(ceil(1.2k) - 1); it touches the unit box while
    // |x| <= 0.75, that is from step 22 (x = -0.72, frame 28) to step 46 (x = 0.73), and is out
    // at step 47 (x = 0.78, frame 58). It moves at most 0.1 a step, less than its radius.
    SceneObject& KinematicRunner(const std::string& name = "Runner") {
        SceneObject& runner = Make(name, {-2.02f, 0, 0});
        runner.AddComponent<Rigidbody>().SetKinematic(true);
        runner.AddComponent<SphereCollider>().SetRadius(0.25f);
        runner.AddComponent<Mover>().velocity = {3, 0, 0};
        runner.AddComponent<Ear>();
        return runner;
    }

    Engine engine;
    PhysicsSystem physics{engine};
};

TEST_F(SceneGlue, BallFallsOntoFloorTransformFollowsAndBothSidesHearTheImpact) {
    Floor();
    SceneObject& ball = Ball({0, 2, 0});
    ball.AddComponent<Ear>();
    Handle<Rigidbody> body = ball.GetComponent<Rigidbody>();
    EXPECT_EQ(ball.GetComponent<SphereCollider>()->Motion(), MotionKind::Dynamic);
    EXPECT_EQ(engine.GetScene().FindRoot("Floor")->GetComponent<BoxCollider>()->Motion(), MotionKind::Static);

    // Step 10 closes frame 13. Semi-implicit Euler: y = 2 - g·dt²·n(n+1)/2.
    engine.RunFrames(13);
    ASSERT_EQ(physics.World().StepCount(), 10u);
    EXPECT_NEAR(ball.GetTransform().Position().y, 2.0f - GRAVITY * DT * DT * 55.0f, 1e-4f);
    EXPECT_NEAR(body->Velocity().y, -GRAVITY * DT * 10.0f, 1e-4f);

    engine.RunFrames(120);
    // Free fall reaches the floor (bottom at y <= 0) on the first step with n(n+1)/2·g·dt² >= 1.5:
    // step 28, hitting at g·dt·28.
    const auto ballEnter = Of("Ball", "CollisionEnter");
    const auto floorEnter = Of("Floor", "CollisionEnter");
    ASSERT_EQ(ballEnter.size(), 1u);
    ASSERT_EQ(floorEnter.size(), 1u);
    EXPECT_EQ(ballEnter[0].step, 28u);
    EXPECT_EQ(floorEnter[0].step, 28u);
    const float impact = GRAVITY * DT * 28.0f;
    // Each side's record names the other side; relative velocity is the other's minus its own.
    EXPECT_EQ(ballEnter[0].other, "Floor");
    EXPECT_NEAR(ballEnter[0].relativeVelocity.y, impact, 0.01f);
    EXPECT_NEAR(ballEnter[0].normal.y, 1.0f, 1e-3f);
    EXPECT_EQ(floorEnter[0].other, "Ball");
    EXPECT_NEAR(floorEnter[0].relativeVelocity.y, -impact, 0.01f);
    EXPECT_NEAR(floorEnter[0].normal.y, -1.0f, 1e-3f);
    EXPECT_TRUE(Of("Ball", "CollisionExit").empty());
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.01f);
}

TEST_F(SceneGlue, ASideWithOnlyPhysicsPartsLeavesTheOtherSideItsEvents) {
    // An object with nothing but its collider and rigid body has nobody to hear its contacts;
    // the other side still hears every one of them.
    struct Case {
        bool ballEars;
        bool floorEars;
    };
    for (const Case c : {Case{true, false}, Case{false, true}, Case{true, true}}) {
        g_heard.clear();
        SceneObject& floor = Make("Floor", {0, -0.5f, 0});
        floor.AddComponent<BoxCollider>().SetSize({10, 1, 10});
        SceneObject& ball = Ball({0, 2, 0});
        if (c.floorEars) {
            floor.AddComponent<Ear>();
        }
        if (c.ballEars) {
            ball.AddComponent<Ear>();
        }
        engine.RunFrames(60);
        const std::string label =
            std::string("ball ") + (c.ballEars ? "hears" : "deaf") + ", floor " + (c.floorEars ? "hears" : "deaf");
        EXPECT_EQ(Of("Ball", "CollisionEnter").size(), c.ballEars ? 1u : 0u) << label;
        EXPECT_EQ(Of("Floor", "CollisionEnter").size(), c.floorEars ? 1u : 0u) << label;
        EXPECT_EQ(!Of("Floor", "CollisionStay").empty(), c.floorEars) << label;
        engine.GetScene().Destroy(ball);
        engine.GetScene().Destroy(floor);
        engine.Frame();
    }
}

TEST_F(SceneGlue, AListenerAttachedOrDestroyedWhileTouchingIsHeardFromTheNextStep) {
    SceneObject& floor = Make("Floor", {0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().SetSize({10, 1, 10});
    SceneObject& ball = Ball({0, 0.5f, 0});
    engine.RunFrames(20); // resting, awake, nobody to hear it
    EXPECT_TRUE(g_heard.empty());

    Ear& ear = ball.AddComponent<Ear>();
    engine.RunFrames(10);
    EXPECT_GE(Of("Ball", "CollisionStay").size(), 5u) << "the new listener hears the stays";
    EXPECT_TRUE(Of("Floor", "CollisionStay").empty());

    engine.GetScene().Destroy(ear);
    engine.Frame();
    g_heard.clear();
    floor.AddComponent<Ear>();
    engine.RunFrames(10);
    EXPECT_TRUE(Of("Ball", "CollisionStay").empty()) << "the destroyed listener hears nothing more";
    EXPECT_GE(Of("Floor", "CollisionStay").size(), 5u);
}

TEST_F(SceneGlue, KinematicRunnerThroughTriggerEntersStaysAndExitsOnTheStepsGeometryGives) {
    Trigger();
    KinematicRunner();
    engine.RunFrames(70);

    for (const char* who : {"Trigger", "Runner"}) {
        SCOPED_TRACE(who);
        const auto enter = Of(who, "TriggerEnter");
        const auto exit = Of(who, "TriggerExit");
        ASSERT_EQ(enter.size(), 1u);
        ASSERT_EQ(exit.size(), 1u);
        EXPECT_EQ(enter[0].step, 22u);
        EXPECT_EQ(enter[0].frame, 28u);
        EXPECT_EQ(Steps(Of(who, "TriggerStay")), Range(23, 46));
        EXPECT_EQ(exit[0].step, 47u);
        EXPECT_EQ(exit[0].frame, 58u);
        EXPECT_EQ(enter[0].other, std::string(who) == "Trigger" ? "Runner" : "Trigger");
    }
    EXPECT_EQ(g_heard.size(), 2u * (1 + 24 + 1)); // and no collision events
}

// Leaving the world silently and coming back: no exit for the pair that was cut, a fresh enter
// when both are back in touch, then the ordinary exit.
struct CutCase {
    const char* name;
    std::function<void(SceneObject& trigger, SceneObject& runner, bool on)> toggle;
};

class SceneGlueCut : public SceneGlue, public ::testing::WithParamInterface<CutCase> {};

TEST_P(SceneGlueCut, NoExitWhileOutOfTheWorldAndAFreshEnterOnReturn) {
    SceneObject& trigger = Trigger();
    SceneObject& runner = KinematicRunner();
    engine.RunFrames(34); // inside since step 22
    ASSERT_EQ(Of("Trigger", "TriggerEnter").size(), 1u);
    GetParam().toggle(trigger, runner, false);
    const std::uint64_t cut = physics.World().StepCount();
    engine.RunFrames(6);
    const std::uint64_t back = physics.World().StepCount();
    for (const Heard& h : g_heard) {
        EXPECT_FALSE(h.step > cut && h.step <= back) << h.who << " " << h.what << " at step " << h.step;
    }
    GetParam().toggle(trigger, runner, true);
    engine.RunFrames(60);

    for (const char* who : {"Trigger", "Runner"}) {
        SCOPED_TRACE(who);
        const auto enter = Of(who, "TriggerEnter");
        ASSERT_EQ(enter.size(), 2u);
        EXPECT_EQ(enter[1].step, back + 1);
        ASSERT_EQ(Of(who, "TriggerExit").size(), 1u);
        EXPECT_GT(Of(who, "TriggerExit")[0].step, enter[1].step);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SceneGlueCut,
    ::testing::Values(CutCase{"DeactivateRunner", [](SceneObject&, SceneObject& r, bool on) { r.SetActive(on); }},
                      CutCase{"DeactivateTrigger", [](SceneObject& t, SceneObject&, bool on) { t.SetActive(on); }},
                      CutCase{"DisableTriggerCollider",
                              [](SceneObject& t, SceneObject&, bool on) {
                                  t.GetComponent<BoxCollider>()->SetEnabled(on);
                              }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneGlue, ChildColliderOfKinematicParentReportsToItsObjectAndTheParentOnce) {
    Trigger();
    SceneObject& carrier = KinematicRunner("Carrier");
    carrier.GetComponent<SphereCollider>()->SetEnabled(false); // only the child collides
    SceneObject& part = Make("Part", {0, 0, 0}, &carrier);
    auto& partCollider = part.AddComponent<SphereCollider>();
    partCollider.SetRadius(0.25f);
    part.AddComponent<Ear>();
    EXPECT_EQ(partCollider.AttachedRigidbody(), carrier.GetComponent<Rigidbody>());
    EXPECT_EQ(partCollider.Motion(), MotionKind::Kinematic);

    engine.RunFrames(70);
    for (const char* who : {"Part", "Carrier", "Trigger"}) {
        SCOPED_TRACE(who);
        const auto enter = Of(who, "TriggerEnter");
        ASSERT_EQ(enter.size(), 1u);
        EXPECT_EQ(enter[0].step, 22u);
        EXPECT_EQ(Steps(Of(who, "TriggerStay")), Range(23, 46));
        EXPECT_EQ(Steps(Of(who, "TriggerExit")), std::vector<std::uint64_t>{47});
        // Both of the carrier's objects hear of the trigger; the trigger hears of the collider.
        EXPECT_EQ(enter[0].other, std::string(who) == "Trigger" ? "Part" : "Trigger");
    }
}

struct SceneRayCase {
    const char* name;
    std::uint32_t mask;
    bool hitTriggers;
    const char* expected; // nullptr: no hit
    float distance;
};

class SceneGlueRay : public SceneGlue, public ::testing::WithParamInterface<SceneRayCase> {};

// Along +z from the origin: a trigger ring (layer 17, z 2.5..3.5), a solid box (layer 0,
// z 4.5..5.5) and a hoop box on layer 17 whose unit size is scaled by 2 (z 9..11).
TEST_P(SceneGlueRay, MaskAndTriggerSettingPickTheClosestEligibleCollider) {
    SceneObject& ring = Make("Ring", {0, 0, 3});
    ring.SetLayer(17);
    ring.AddComponent<BoxCollider>().SetTrigger(true);
    Make("Wall", {0, 0, 5}).AddComponent<BoxCollider>();
    SceneObject& hoop = Make("Hoop", {0, 0, 10});
    hoop.SetLayer(17);
    hoop.GetTransform().SetLocalScale({2, 2, 2});
    hoop.AddComponent<BoxCollider>();

    const SceneRayCase& c = GetParam();
    const auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 2}, 100.0f, c.mask, c.hitTriggers);
    if (c.expected == nullptr) {
        EXPECT_FALSE(hit.has_value());
        return;
    }
    ASSERT_TRUE(hit.has_value());
    ASSERT_NE(hit->collider, nullptr);
    EXPECT_EQ(hit->collider->Object().Name(), c.expected);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit->point.z, c.distance, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Masks, SceneGlueRay,
                         ::testing::Values(SceneRayCase{"Default", Physics::DEFAULT_RAYCAST_LAYERS, true, "Ring", 2.5f},
                                           SceneRayCase{"DefaultSolidsOnly", Physics::DEFAULT_RAYCAST_LAYERS, false,
                                                        "Wall", 4.5f},
                                           SceneRayCase{"HoopsHitsTheRing", 1u << 17, true, "Ring", 2.5f},
                                           SceneRayCase{"HoopsSolidsSkipTheNearerWall", 1u << 17, false, "Hoop", 9.0f},
                                           SceneRayCase{"OtherLayer", 1u << 3, true, nullptr, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneGlue, GravityChangeReachesASleepingBall) {
    Floor();
    SceneObject& ball = Ball({0, 0.5f, 0});
    Rigidbody& body = *ball.GetComponent<Rigidbody>();
    for (int i = 0; i < 400 && !body.IsSleeping(); ++i) {
        engine.Frame();
    }
    ASSERT_TRUE(body.IsSleeping());
    const float rest = ball.GetTransform().Position().y;

    Physics::SetGravity({0, GRAVITY, 0});
    EXPECT_EQ(Physics::Gravity(), glm::vec3(0, GRAVITY, 0));
    engine.RunFrames(10);
    EXPECT_TRUE(body.IsSleeping()); // a change of gravity wakes nobody
    EXPECT_EQ(ball.GetTransform().Position().y, rest);

    body.WakeUp();
    engine.RunFrames(30); // 25 steps: rises g·dt²·25·26/2 = 1.28
    EXPECT_GT(body.Velocity().y, 4.0f);
    EXPECT_GT(ball.GetTransform().Position().y, rest + 1.0f);
}

TEST_F(SceneGlue, OnlyMovedBodiesArePulledYetEveryMoveReachesItsTransform) {
    // Sleeping balls are not read back; one moved by a transform write wakes and is followed
    // again, and a ball riding on another ball's object is pulled after its carrier.
    Floor();
    SceneObject& sleeper = Ball({-3, 0.5f, 0});
    sleeper.AddComponent<Ear>();
    Rigidbody& sleeperBody = *sleeper.GetComponent<Rigidbody>();
    for (int i = 0; i < 400 && !sleeperBody.IsSleeping(); ++i) {
        engine.Frame();
    }
    ASSERT_TRUE(sleeperBody.IsSleeping());
    ASSERT_EQ(Of("Ball", "CollisionEnter").size(), 1u);

    sleeper.GetTransform().SetPosition({-3, 2, 0});
    // The rider's body is made first, so the world lists it before its carrier.
    SceneObject& carrier = Make("Carrier", {3, 3, 0});
    SceneObject& rider = Make("Rider", {0, 0, 1.5f}, &carrier); // beside it, falling with it
    rider.AddComponent<Rigidbody>();
    rider.AddComponent<SphereCollider>().SetRadius(0.5f);
    carrier.AddComponent<Rigidbody>();
    carrier.AddComponent<SphereCollider>().SetRadius(0.5f);
    const ObjectId riderId = rider.GetComponent<SphereCollider>()->PhysicsId();
    for (int i = 0; i < 30; ++i) {
        engine.Frame();
        EXPECT_NEAR(glm::length(rider.GetTransform().Position() - physics.World().GetPose(riderId).position), 0.0f,
                    1e-4f)
            << "frame " << i;
    }
    EXPECT_FALSE(sleeperBody.IsSleeping());
    EXPECT_LT(sleeper.GetTransform().Position().y, 1.9f);
    engine.RunFrames(60);
    EXPECT_EQ(Of("Ball", "CollisionEnter").size(), 2u) << "the ball lands again";
    EXPECT_NEAR(sleeper.GetTransform().Position().y, 0.5f, 0.01f);
    EXPECT_NEAR(rider.GetTransform().Position().y, 0.5f, 0.01f);
}

TEST_F(SceneGlue, EveryPlacementWriteReachesItsCollidersInTheNextStep) {
    // Only colliders whose placement chain changed are pushed: every way of changing a world
    // placement must still reach the world in the very next step, whoever made the write.
    SceneObject& root = Make("Root", {0, 0, 0});
    SceneObject& mid = Make("Mid", {1, 0, 0}, &root);
    SceneObject& leaf = Make("Leaf", {0, 1, 0}, &mid);
    leaf.AddComponent<BoxCollider>();
    SceneObject& elsewhere = Make("Elsewhere", {5, 0, 5});
    elsewhere.GetTransform().SetLocalRotation(glm::angleAxis(0.5f, glm::vec3(1, 0, 0)));
    SceneObject& carrier = Make("Carrier", {-4, 0, 0});
    carrier.AddComponent<Rigidbody>().SetKinematic(true);
    carrier.AddComponent<SphereCollider>().SetRadius(0.25f);
    SceneObject& rider = Make("Rider", {0, 0, 2}, &carrier); // an attached collider of the body
    rider.AddComponent<BoxCollider>();
    const SceneObject* watched[] = {&leaf, &carrier, &rider};

    struct Case {
        const char* what;
        std::function<void()> write;
    };
    const glm::vec3 up(0, 1, 0);
    const Case cases[] = {
        {"a grandparent moves",
         [&] {
             root.GetTransform().SetLocalPosition({2, 3, 4});
         }},
        {"a parent turns", [&] { mid.GetTransform().SetLocalRotation(glm::angleAxis(1.0f, up)); }},
        {"placed in the world",
         [&] {
             leaf.GetTransform().SetPosition({-3, 2, 1});
         }},
        {"turned in the world", [&] { leaf.GetTransform().SetRotation(glm::angleAxis(-0.7f, up)); }},
        {"re-parented", [&] { leaf.SetParent(&elsewhere, false); }},
        {"re-parented to the top", [&] { leaf.SetParent(nullptr, false); }},
        {"its body's object moves",
         [&] {
             carrier.GetTransform().SetPosition({-4, 1, -3});
         }},
        {"its body turns", [&] { carrier.GetTransform().SetRotation(glm::angleAxis(2.0f, up)); }},
        {"two at once",
         [&] {
             leaf.GetTransform().SetLocalPosition({7, 0, 0});
             carrier.GetTransform().SetLocalPosition({-6, 0, 0});
         }},
    };
    for (const Case& c : cases) {
        c.write();
        physics.Step(DT);
        for (const SceneObject* o : watched) {
            const Pose want = PhysicsSystem::WorldPose(o->GetTransform());
            const Pose got = physics.World().GetPose(o->GetComponent<Collider>()->PhysicsId());
            EXPECT_NEAR(glm::length(got.position - want.position), 0.0f, 1e-4f) << c.what << ": " << o->Name();
            EXPECT_NEAR(std::abs(glm::dot(got.rotation, want.rotation)), 1.0f, 1e-4f) << c.what << ": " << o->Name();
        }
    }

    // A layer change reaches the world too, though nothing moved.
    leaf.SetLayer(3);
    physics.Step(DT);
    EXPECT_EQ(physics.World().Layer(leaf.GetComponent<Collider>()->PhysicsId()), 3);

    // A collider gone between its move and the step is not pushed (nor looked at).
    carrier.GetTransform().SetLocalPosition({-8, 0, 0});
    engine.GetScene().DestroyImmediate(rider);
    physics.Step(DT);
    EXPECT_NEAR(physics.World().GetPose(carrier.GetComponent<Collider>()->PhysicsId()).position.x, -8.0f, 1e-4f);
    EXPECT_EQ(physics.ColliderCount(), 2u);
}

TEST_F(SceneGlue, KinematicBodyTurnedDynamicCarriesOnWithTheVelocityOfItsMoves) {
    SceneObject& o = Make("Bone", {0, 0, 0});
    Rigidbody& body = o.AddComponent<Rigidbody>();
    body.SetKinematic(true);
    body.SetUseGravity(false);
    o.AddComponent<SphereCollider>();
    auto& mover = o.AddComponent<Mover>();
    mover.perFixedStep = true;
    mover.velocity = {3, 0, 0};
    engine.RunFrames(20);
    EXPECT_NEAR(body.Velocity().x, 3.0f, 1e-3f);

    mover.SetEnabled(false);
    body.SetKinematic(false);
    EXPECT_EQ(o.GetComponent<SphereCollider>()->Motion(), MotionKind::Dynamic);
    const float x0 = o.GetTransform().Position().x;
    const std::uint64_t s0 = physics.World().StepCount();
    engine.RunFrames(30);
    const float steps = static_cast<float>(physics.World().StepCount() - s0);
    EXPECT_NEAR(body.Velocity().x, 3.0f, 1e-3f);
    EXPECT_NEAR(o.GetTransform().Position().x - x0, 3.0f * DT * steps, 1e-3f);
}

TEST_F(SceneGlue, RigidbodyAddedAfterItsColliderAndLaterDestroyedChangesTheColliderKind) {
    SceneObject& o = Make("Crate", {0, 5, 0});
    auto& box = o.AddComponent<BoxCollider>();
    EXPECT_EQ(box.Motion(), MotionKind::Static);
    auto& body = o.AddComponent<Rigidbody>();
    EXPECT_EQ(box.Motion(), MotionKind::Dynamic);
    body.SetVelocity({0, 1, 0});
    engine.RunFrames(20);
    EXPECT_LT(o.GetTransform().Position().y, 5.0f);

    engine.GetScene().Destroy(body);
    engine.Frame();
    EXPECT_EQ(box.Motion(), MotionKind::Static);
    const float y = o.GetTransform().Position().y;
    engine.RunFrames(20);
    EXPECT_EQ(o.GetTransform().Position().y, y);
    EXPECT_EQ(physics.World().ObjectCount(), 1u);
}

// Content sets authored fields by name; these are the names it uses.
TEST(SceneGlueFields, AuthoredFieldsAreReachedByTheirNames) {
    BoxCollider box;
    SetField(box, "isTrigger", true);
    SetField(box, "center", glm::vec3(1, 2, 3));
    SetField(box, "size", glm::vec3(4, 5, 6));
    SetField(box, "friction", 0.25f);
    SetField(box, "restitution", 0.75f);
    EXPECT_TRUE(box.IsTrigger());
    EXPECT_EQ(box.Center(), glm::vec3(1, 2, 3));
    EXPECT_EQ(box.Size(), glm::vec3(4, 5, 6));
    EXPECT_EQ(box.Friction(), 0.25f);
    EXPECT_EQ(box.Restitution(), 0.75f);

    SphereCollider sphere;
    SetField(sphere, "radius", 0.125f);
    EXPECT_EQ(sphere.Radius(), 0.125f);

    CapsuleCollider capsule;
    SetField(capsule, "radius", 0.3f);
    SetField(capsule, "height", 1.7f);
    SetField(capsule, "direction", 2);
    EXPECT_EQ(capsule.Radius(), 0.3f);
    EXPECT_EQ(capsule.Height(), 1.7f);
    EXPECT_EQ(capsule.Direction(), 2);
    // Under scale (1, 2, 3) along z: height by 3, radius by the larger of x and y.
    const ShapeDesc shape = capsule.ScaledShape({1, 2, 3});
    EXPECT_EQ(shape.axis, 2);
    EXPECT_NEAR(shape.height, 5.1f, 1e-5f);
    EXPECT_NEAR(shape.radius, 0.6f, 1e-6f);

    Rigidbody body;
    SetField(body, "mass", 3.0f);
    SetField(body, "isKinematic", true);
    SetField(body, "useGravity", false);
    SetField(body, "drag", 0.5f);
    SetField(body, "angularDrag", 0.25f);
    SetField(body, "continuous", true);
    EXPECT_EQ(body.Mass(), 3.0f);
    EXPECT_TRUE(body.IsKinematic());
    EXPECT_FALSE(body.UseGravity());
    EXPECT_EQ(body.Drag(), 0.5f);
    EXPECT_EQ(body.AngularDrag(), 0.25f);
    EXPECT_TRUE(body.Continuous());
}

TEST(SceneGlueStartUp, CollidersEnabledBeforeTheSystemJoinItWhenItStarts) {
    Engine engine;
    SceneObject& o = engine.GetScene().CreateObject("Ball");
    o.GetTransform().SetLocalPosition({0, 1, 0});
    o.AddComponent<SphereCollider>();
    o.AddComponent<Rigidbody>().SetVelocity({2, 0, 0});
    {
        PhysicsSystem physics(engine);
        ASSERT_EQ(PhysicsSystem::Current(), &physics);
        EXPECT_EQ(physics.ColliderCount(), 1u);
        EXPECT_EQ(o.GetComponent<SphereCollider>()->Motion(), MotionKind::Dynamic);
        engine.RunFrames(7); // 5 steps
        EXPECT_NEAR(o.GetTransform().Position().x, 2.0f * DT * 5.0f, 1e-4f);
    }
    // Without a system the collider is simply outside any world.
    EXPECT_FALSE(o.GetComponent<SphereCollider>()->InWorld());
    EXPECT_EQ(PhysicsSystem::Current(), nullptr);
    engine.RunFrames(3);
}

// A spare ball waits switched off and joins the world in play: the system keeps room for every
// collider in the scene, switched on or not, until it is destroyed, and a collider that outlives
// its system gives nothing back to it.
TEST(SceneGlueRoom, KeptForEveryColliderInTheSceneUntilItIsDestroyed) {
    Engine engine;
    Scene& scene = engine.GetScene();
    auto spare = [&](SceneObject& holder) -> SceneObject& {
        SceneObject& ball = scene.CreateObject("Spare", &holder);
        ball.AddComponent<Rigidbody>();
        ball.AddComponent<SphereCollider>();
        return ball;
    };
    auto physics = std::make_unique<PhysicsSystem>(engine);
    SceneObject& spares = scene.CreateObject("Spares");
    spares.SetActive(false);
    std::vector<SceneObject*> balls;
    for (int i = 0; i < 4; ++i) balls.push_back(&spare(spares));
    scene.CreateObject("Floor").AddComponent<BoxCollider>();
    EXPECT_EQ(physics->ColliderRoom(), 5u);
    EXPECT_EQ(physics->ColliderCount(), 1u) << "only the floor is in the world";

    balls[0]->SetParent(nullptr, false); // thrown: it switches on
    engine.RunFrames(2);
    EXPECT_EQ(physics->ColliderCount(), 2u);
    EXPECT_EQ(physics->ColliderRoom(), 5u) << "switching on takes no more room";

    scene.Destroy(*balls[0]); // one in the world
    scene.Destroy(*balls[1]); // one never switched on
    engine.RunFrames(1);
    EXPECT_EQ(physics->ColliderRoom(), 3u);

    // The system goes first; its colliders are destroyed after it, and a new one counts only
    // the colliders that join the scene in its time.
    physics.reset();
    scene.Destroy(*balls[2]);
    engine.RunFrames(1);
    PhysicsSystem next(engine);
    EXPECT_EQ(next.ColliderRoom(), 0u);
    spare(spares);
    scene.Destroy(*balls[3]);
    engine.RunFrames(1);
    EXPECT_EQ(next.ColliderRoom(), 1u);
}

// The ball is made first, so its side of the pair is dispatched first and the floor's
// notification comes after the ball has dealt with its own.
struct DestroyCase {
    const char* name;
    bool immediate;
};

class SceneGlueDestroy : public SceneGlue, public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(SceneGlueDestroy, BallDestroyedInItsOwnCollisionEnterIsSafe) {
    SceneObject& ball = Ball({0, 1, 0});
    Handle<SceneObject> ballHandle = &ball;
    Floor();
    const bool immediate = GetParam().immediate;
    ball.AddComponent<Ear>().onCollisionEnter = [&, immediate](Ear& ear) {
        if (immediate) {
            engine.GetScene().DestroyImmediate(ear.Object());
        } else {
            engine.GetScene().Destroy(ear.Object());
        }
    };
    ball.AddComponent<Ear>(); // a second listener on the ball, after the one that destroys it
    LogCapture log;
    engine.RunFrames(60);

    EXPECT_EQ(ballHandle, nullptr);
    EXPECT_EQ(physics.World().ObjectCount(), 1u);
    EXPECT_EQ(physics.ColliderCount(), 1u);
    EXPECT_TRUE(log.Errors().empty());
    // The first ear heard it; the rest of the ball and the floor only while the ball still stood.
    const auto ballEnter = Of("Ball", "CollisionEnter");
    ASSERT_EQ(ballEnter.size(), immediate ? 1u : 2u);
    EXPECT_EQ(Of("Floor", "CollisionEnter").size(), immediate ? 0u : 1u);
    // A destroyed collider's contacts end silently.
    EXPECT_TRUE(Of("Floor", "CollisionExit").empty());
    EXPECT_TRUE(Of("Floor", "CollisionStay").empty());
}

TEST_F(SceneGlue, PartDestroyingItsCarrierInTriggerEnterCutsTheRestOfTheDispatch) {
    Trigger(); // made first: it hears the enter before the carrier's side
    SceneObject& carrier = KinematicRunner("Carrier");
    carrier.GetComponent<SphereCollider>()->SetEnabled(false);
    Handle<SceneObject> carrierHandle = &carrier;
    SceneObject& part = Make("Part", {0, 0, 0}, &carrier);
    part.AddComponent<SphereCollider>().SetRadius(0.25f);
    part.AddComponent<Ear>().onTriggerEnter = [this](Ear& ear) {
        engine.GetScene().DestroyImmediate(*ear.Object().Parent());
    };
    LogCapture log;
    engine.RunFrames(70);

    EXPECT_EQ(carrierHandle, nullptr);
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_EQ(Of("Trigger", "TriggerEnter").size(), 1u);
    EXPECT_EQ(Of("Part", "TriggerEnter").size(), 1u);
    EXPECT_TRUE(Of("Carrier", "TriggerEnter").empty());
    EXPECT_TRUE(Of("Trigger", "TriggerExit").empty());
    EXPECT_EQ(g_heard.size(), 2u);
    EXPECT_EQ(physics.World().ObjectCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Ways, SceneGlueDestroy,
                         ::testing::Values(DestroyCase{"Deferred", false}, DestroyCase{"Immediate", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
