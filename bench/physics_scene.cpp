// The physics step of a level-like scene: 60 static boxes (a floor and a ring of blocks), one
// kinematic capsule walking back and forth, and N dynamic spheres resting on the floor. The same
// bodies three ways:
//   BM_RawBullet   btDiscreteDynamicsWorld stepped directly, with the same collision algorithms
//                  (the floor of what is possible);
//   BM_World       our PhysicsWorld (contact tracking, trigger checks, per-body gravity);
//   BM_Scene       the scene components through PhysicsSystem::Step (push, step, pull, dispatch).
// Second argument: 1 = spheres asleep (settled for 3 s), 0 = kept awake (sleep thresholds 0), so
// every sphere-floor pair is solved and, in the scene, reported as a collision stay each step.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/loop/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using namespace engine;

constexpr float DT = 0.02f;
constexpr int SETTLE_STEPS = 150;
constexpr float SPHERE_RADIUS = 0.25f;

struct BoxSpec {
    glm::vec3 position;
    glm::vec3 size;
};

// The floor, then 59 blocks in a ring of radius 24 standing on it, clear of the spheres.
std::vector<BoxSpec> LevelBoxes() {
    std::vector<BoxSpec> boxes;
    boxes.push_back({{0, -0.5f, 0}, {64, 1, 64}});
    for (int i = 0; i < 59; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 59.0f;
        const float h = 1.0f + static_cast<float>(i % 4);
        boxes.push_back({{24.0f * std::cos(a), h * 0.5f, 24.0f * std::sin(a)}, {2, h, 2}});
    }
    return boxes;
}

// A square grid at spacing 1, centred on the origin, resting on the floor.
std::vector<glm::vec3> SpherePositions(int count) {
    std::vector<glm::vec3> out;
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    for (int i = 0; i < count; ++i) {
        const float x = static_cast<float>(i % side) - 0.5f * static_cast<float>(side);
        const float z = static_cast<float>(i / side) - 0.5f * static_cast<float>(side);
        out.push_back({x, SPHERE_RADIUS, z});
    }
    return out;
}

// The capsule walks along x at z = 18, between the spheres and the blocks.
glm::vec3 CapsuleAt(long step) {
    const float t = static_cast<float>(step) * DT;
    return {10.0f * std::sin(t * 0.5f), 1.0f, 18.0f};
}

void Report(benchmark::State& state) {
    state.counters["spheres"] = static_cast<double>(state.range(0));
    state.counters["asleep"] = static_cast<double>(state.range(1));
}

// --- Raw Bullet

struct RawWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // The same collision algorithms as PhysicsWorld: the exact sphere-box test, both ways round.
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox;
    btSphereBoxCollisionAlgorithm::CreateFunc boxSphere;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btDefaultMotionState>> states;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    btRigidBody* capsule = nullptr;
    btDefaultMotionState* capsuleState = nullptr;

    btRigidBody& Add(std::unique_ptr<btCollisionShape> shape, const glm::vec3& at, float mass, int flags = 0) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0.0f) {
            shape->calculateLocalInertia(mass, inertia);
        }
        const btTransform start(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z));
        // Only the kinematic capsule needs a motion state; the others would pay for interpolation.
        auto state = mass == 0.0f ? std::make_unique<btDefaultMotionState>(start) : nullptr;
        btRigidBody::btRigidBodyConstructionInfo info(mass, state.get(), shape.get(), inertia);
        info.m_startWorldTransform = start;
        info.m_friction = 0.6f;
        auto body = std::make_unique<btRigidBody>(info);
        body->setCollisionFlags(body->getCollisionFlags() | flags);
        btRigidBody& ref = *body;
        world.addRigidBody(body.get());
        shapes.push_back(std::move(shape));
        states.push_back(std::move(state));
        bodies.push_back(std::move(body));
        return ref;
    }

    RawWorld(int spheres, bool asleep) {
        boxSphere.m_swapped = true;
        dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
        dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
        world.setGravity(btVector3(0, -9.81f, 0));
        // As PhysicsWorld does: static and sleeping bodies keep their boxes.
        world.setForceUpdateAllAabbs(false);
        for (const BoxSpec& b : LevelBoxes()) {
            Add(std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f), b.position, 0.0f);
        }
        // Kinematic before it enters the world: a body added as static is left out of the
        // world's moving bodies, and its motion state is never read (it would stand still).
        btRigidBody& c = Add(std::make_unique<btCapsuleShape>(0.4f, 1.0f), CapsuleAt(0), 0.0f,
                             btCollisionObject::CF_KINEMATIC_OBJECT);
        c.setActivationState(DISABLE_DEACTIVATION);
        capsule = &c;
        capsuleState = states.back().get();
        for (const glm::vec3& p : SpherePositions(spheres)) {
            btRigidBody& s = Add(std::make_unique<btSphereShape>(SPHERE_RADIUS), p, 1.0f);
            const float threshold = asleep ? DEFAULT_SLEEP_LINEAR : 0.0f;
            s.setSleepingThresholds(threshold, threshold);
            s.setDamping(0.0f, 0.05f);
        }
    }
    ~RawWorld() {
        for (auto& b : bodies) {
            world.removeRigidBody(b.get());
        }
    }

    void Step(long step) {
        const glm::vec3 p = CapsuleAt(step);
        capsuleState->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        world.stepSimulation(DT, 0);
    }
};

void BM_RawBullet(benchmark::State& state) {
    RawWorld raw(static_cast<int>(state.range(0)), state.range(1) != 0);
    long step = 0;
    for (; step < SETTLE_STEPS; ++step) {
        raw.Step(step);
    }
    for (auto _ : state) {
        raw.Step(step++);
    }
    Report(state);
}

// --- PhysicsWorld alone

void BM_World(benchmark::State& state) {
    PhysicsWorld world;
    for (const BoxSpec& b : LevelBoxes()) {
        ObjectDesc d;
        d.shape = ShapeDesc::Box(b.size);
        d.position = b.position;
        world.Add(d);
    }
    ObjectDesc c;
    c.shape = ShapeDesc::Capsule(0.4f, 1.8f);
    c.motion = MotionKind::Kinematic;
    c.position = CapsuleAt(0);
    const ObjectId capsule = world.Add(c);
    const bool asleep = state.range(1) != 0;
    for (const glm::vec3& p : SpherePositions(static_cast<int>(state.range(0)))) {
        ObjectDesc d;
        d.shape = ShapeDesc::Sphere(SPHERE_RADIUS);
        d.motion = MotionKind::Dynamic;
        d.position = p;
        if (!asleep) {
            d.sleepLinear = 0.0f;
            d.sleepAngular = 0.0f;
        }
        world.Add(d);
    }
    long step = 0;
    auto one = [&] {
        world.SetPose(capsule, CapsuleAt(step), glm::quat(1, 0, 0, 0));
        world.Step(DT);
        ++step;
    };
    while (step < SETTLE_STEPS) {
        one();
    }
    for (auto _ : state) {
        one();
    }
    Report(state);
}

// --- The scene

void BM_Scene(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    {
        Engine engine;
        PhysicsSystem physics(engine);
        Scene& scene = engine.GetScene();
        SceneObject& level = scene.CreateObject("Level");
        for (const BoxSpec& b : LevelBoxes()) {
            SceneObject& o = scene.CreateObject("Block", &level);
            o.GetTransform().SetLocalPosition(b.position);
            o.AddComponent<BoxCollider>().SetSize(b.size);
        }
        SceneObject& player = scene.CreateObject("Player");
        player.GetTransform().SetLocalPosition(CapsuleAt(0));
        player.AddComponent<Rigidbody>().SetKinematic(true);
        auto& capsule = player.AddComponent<CapsuleCollider>();
        capsule.SetRadius(0.4f);
        capsule.SetHeight(1.8f);
        const bool asleep = state.range(1) != 0;
        for (const glm::vec3& p : SpherePositions(static_cast<int>(state.range(0)))) {
            SceneObject& o = scene.CreateObject("Ball", &level);
            o.GetTransform().SetLocalPosition(p);
            o.AddComponent<Rigidbody>();
            auto& sphere = o.AddComponent<SphereCollider>();
            sphere.SetRadius(SPHERE_RADIUS);
            if (!asleep) {
                physics.World().SetSleepThresholds(sphere.PhysicsId(), 0.0f, 0.0f);
            }
        }
        long step = 0;
        auto one = [&] {
            // The animation moves the player's transform; the step pushes it.
            player.GetTransform().SetLocalPosition(CapsuleAt(step));
            physics.Step(DT);
            ++step;
        };
        while (step < SETTLE_STEPS) {
            one();
        }
        for (auto _ : state) {
            one();
        }
        state.counters["events"] = static_cast<double>(physics.World().Events().size());
    }
    Log::SetConsoleEnabled(true);
    Report(state);
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (int asleep : {1, 0}) {
        for (int n : {0, 100, 500}) {
            b->Args({n, asleep});
        }
    }
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_RawBullet)->Apply(Sizes);
BENCHMARK(BM_World)->Apply(Sizes);
BENCHMARK(BM_Scene)->Apply(Sizes);

} // namespace
