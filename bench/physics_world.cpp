// Cost of one physics step in a level-like scene: about 60 static boxes (platforms, walls,
// steps), the player's kinematic capsule walking a loop, three ragdolls of 11 capsules that keep
// falling down (re-dropped every 3 s so they never all sleep), plus 0, 100 or 500 balls, either
// resting on a floor or flying about a closed room without gravity.
// Uses nothing but the physics module's own interface.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

using namespace engine;

namespace {

constexpr float DT = 0.02f;
constexpr int REDROP_STEPS = 150;

ObjectDesc Box(glm::vec3 position, glm::vec3 size) {
    ObjectDesc d;
    d.shape = ShapeDesc::Box(size);
    d.position = position;
    return d;
}

struct Bone {
    ObjectId id;
    glm::vec3 offset; // from the pelvis in the standing pose
};

// Pelvis, spine, head, upper and lower arms, thighs and shins: eleven capsules, cone twists for
// hips, shoulders, spine and neck, hinges for knees and elbows.
class Ragdoll {
public:
    Ragdoll(PhysicsWorld& world, glm::vec3 at) : _world(world), _at(at) {
        const int pelvis = AddBone({0, 0, 0}, 0.15f, 0.4f, 0);
        const int spine = AddBone({0, 0.35f, 0}, 0.14f, 0.4f, 1);
        const int head = AddBone({0, 0.72f, 0}, 0.12f, 0.3f, 1);
        Cone(pelvis, spine, {0, 0.17f, 0});
        Cone(spine, head, {0, 0.55f, 0});
        for (float side : {-1.0f, 1.0f}) {
            const int upperArm = AddBone({side * 0.35f, 0.45f, 0}, 0.06f, 0.32f, 0);
            const int lowerArm = AddBone({side * 0.65f, 0.45f, 0}, 0.05f, 0.3f, 0);
            const int thigh = AddBone({side * 0.1f, -0.35f, 0}, 0.08f, 0.45f, 1);
            const int shin = AddBone({side * 0.1f, -0.8f, 0}, 0.07f, 0.45f, 1);
            Cone(spine, upperArm, {side * 0.19f, 0.45f, 0});
            Hinge(upperArm, lowerArm, {side * 0.5f, 0.45f, 0});
            Cone(pelvis, thigh, {side * 0.1f, -0.12f, 0});
            Hinge(thigh, shin, {side * 0.1f, -0.58f, 0});
        }
    }

    void Drop() {
        for (const Bone& b : _bones) {
            _world.SetPose(b.id, _at + b.offset, glm::quat(1, 0, 0, 0));
            _world.SetLinearVelocity(b.id, {0.5f, 0, 0});
            _world.SetAngularVelocity(b.id, {0, 0, 0});
        }
    }

private:
    int AddBone(glm::vec3 offset, float radius, float height, int axis) {
        ObjectDesc d;
        d.shape = ShapeDesc::Capsule(radius, height, axis);
        d.motion = MotionKind::Dynamic;
        d.mass = 3.0f;
        d.position = _at + offset;
        d.linearDamping = 0.05f;
        d.angularDamping = 0.85f;
        d.sleepLinear = 1.6f;
        d.sleepAngular = 2.5f;
        d.layer = 15;
        _bones.push_back({_world.Add(d), offset});
        return int(_bones.size()) - 1;
    }

    // Joint at a point given in the standing pose, relative to the pelvis.
    JointFrame FrameOn(int bone, glm::vec3 point, glm::quat rotation) const {
        return JointFrame{point - _bones[bone].offset, rotation};
    }

    void Cone(int a, int b, glm::vec3 at) {
        const glm::quat twistAlongY = glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 0, 1));
        _world.AddConeTwist(_bones[a].id, _bones[b].id, FrameOn(a, at, twistAlongY), FrameOn(b, at, twistAlongY), 0.8f,
                            0.8f, 0.4f);
    }

    void Hinge(int a, int b, glm::vec3 at) {
        const glm::quat none(1, 0, 0, 0);
        _world.AddHinge(_bones[a].id, _bones[b].id, FrameOn(a, at, none), FrameOn(b, at, none), -2.0f, 0.0f);
    }

    PhysicsWorld& _world;
    glm::vec3 _at;
    std::vector<Bone> _bones;
};

class LevelScene {
public:
    LevelScene(int balls, bool flying) {
        Log::SetConsoleEnabled(false);
        std::mt19937 rng(5);
        std::uniform_real_distribution<float> u(-1.0f, 1.0f);
        // 60 static boxes: a floor, 20 platforms in a chain, walls and steps along it.
        _world.Add(Box({0, -0.5f, 0}, {60, 1, 60}));
        for (int i = 0; i < 20; ++i) {
            _world.Add(Box({-20.0f + 2.2f * float(i), 0.5f + 0.1f * float(i % 4), 6}, {2, 1, 2}));
            _world.Add(Box({-20.0f + 2.2f * float(i), 1.0f, -8}, {0.2f, 2, 1.8f}));
        }
        for (int i = 0; i < 19; ++i) {
            _world.Add(Box({u(rng) * 20, 0.25f, u(rng) * 4 - 2}, {1, 0.5f, 1}));
        }
        _capsule = _world.Add([] {
            ObjectDesc d;
            d.shape = ShapeDesc::Capsule(0.3f, 1.8f, 1);
            d.motion = MotionKind::Kinematic;
            d.position = {0, 0.9f, 0};
            d.layer = 8;
            return d;
        }());
        for (int i = 0; i < 3; ++i) {
            _ragdolls.push_back(std::make_unique<Ragdoll>(_world, glm::vec3(-6.0f + 6.0f * float(i), 3.0f, -3)));
        }

        if (flying) {
            // A closed room well away from the level; no gravity, no loss: balls fly forever.
            const glm::vec3 c(100, 8, 0);
            for (glm::vec3 n : {glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)}) {
                for (float s : {-1.0f, 1.0f}) {
                    ObjectDesc wall = Box(c + n * (6.5f * s), glm::vec3(13) - n * 12.0f);
                    wall.restitution = 1.0f;
                    wall.friction = 0.0f;
                    _world.Add(wall);
                }
            }
            for (int i = 0; i < balls; ++i) {
                ObjectDesc d;
                d.shape = ShapeDesc::Sphere(0.12f);
                d.motion = MotionKind::Dynamic;
                d.position = c + glm::vec3(u(rng), u(rng), u(rng)) * 5.5f;
                d.useGravity = false;
                d.restitution = 1.0f;
                d.friction = 0.0f;
                d.angularDamping = 0.0f;
                d.continuous = true;
                const ObjectId ball = _world.Add(d);
                _world.SetLinearVelocity(ball, glm::vec3(u(rng), u(rng), u(rng)) * 8.0f);
            }
        } else {
            const int side = int(std::ceil(std::sqrt(float(std::max(balls, 1)))));
            _world.Add(Box({-100, -0.5f, 0}, {float(side) + 2, 1, float(side) + 2}));
            for (int i = 0; i < balls; ++i) {
                ObjectDesc d;
                d.shape = ShapeDesc::Sphere(0.12f);
                d.motion = MotionKind::Dynamic;
                d.position = {-100.0f - float(side) / 2 + float(i % side), 0.13f, -float(side) / 2 + float(i / side)};
                _world.Add(d);
            }
        }
        // Let the resting balls settle and fall asleep before anything is timed.
        for (int i = 0; i < 200; ++i) {
            Step();
        }
    }

    void Step() {
        ++_step;
        const float t = float(_step) * DT;
        _world.SetPose(_capsule, {8.0f * std::cos(t * 0.25f), 0.9f, 8.0f * std::sin(t * 0.25f)},
                       glm::angleAxis(t * 0.25f, glm::vec3(0, 1, 0)));
        if (_step % REDROP_STEPS == 1) {
            for (auto& r : _ragdolls) {
                r->Drop();
            }
        }
        _world.Step(DT);
        benchmark::DoNotOptimize(_world.Events().data());
    }

    std::size_t Events() const { return _world.Events().size(); }

private:
    PhysicsWorld _world;
    ObjectId _capsule = NO_OBJECT;
    std::vector<std::unique_ptr<Ragdoll>> _ragdolls;
    int _step = 0;
};

void BM_LevelStep(benchmark::State& state) {
    LevelScene scene(int(state.range(0)), state.range(1) != 0);
    std::size_t events = 0;
    for (auto _ : state) {
        scene.Step();
        events += scene.Events();
    }
    state.counters["events/step"] = benchmark::Counter(double(events) / double(state.iterations()));
}

// Whole multiples of the re-drop period so every run sees the same mix of falling and resting.
BENCHMARK(BM_LevelStep)
    ->ArgNames({"balls", "flying"})
    ->Args({0, 0})
    ->Args({100, 0})
    ->Args({500, 0})
    ->Args({100, 1})
    ->Args({500, 1})
    ->Iterations(REDROP_STEPS * 8)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

} // namespace
