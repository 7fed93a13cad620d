#pragma once
// Small builders shared by the physics tests: bodies by kind, and a stepping loop that records
// every event with the step it came in.
#include <functional>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace physics_test {

using namespace engine;

constexpr float DT = 0.02f;

inline ObjectDesc BoxDesc(glm::vec3 position, glm::vec3 size, MotionKind motion = MotionKind::Static,
                          bool trigger = false, int layer = 0) {
    ObjectDesc d;
    d.shape = ShapeDesc::Box(size);
    d.motion = motion;
    d.isTrigger = trigger;
    d.position = position;
    d.layer = layer;
    return d;
}

inline ObjectDesc BallDesc(glm::vec3 position, float radius, MotionKind motion = MotionKind::Dynamic,
                           bool trigger = false, int layer = 0) {
    ObjectDesc d;
    d.shape = ShapeDesc::Sphere(radius);
    d.motion = motion;
    d.isTrigger = trigger;
    d.position = position;
    d.layer = layer;
    return d;
}

struct StepEvent {
    std::uint64_t step; // the world's StepCount after the step that produced it
    ContactEvent event;
};

// Runs `steps` steps; `before(step)` runs ahead of each one (step numbers as StepCount will
// read after it).
inline std::vector<StepEvent> StepFor(PhysicsWorld& world, int steps,
                                      const std::function<void(std::uint64_t)>& before = {}) {
    std::vector<StepEvent> log;
    for (int i = 0; i < steps; ++i) {
        if (before) {
            before(world.StepCount() + 1);
        }
        world.Step(DT);
        for (const ContactEvent& e : world.Events()) {
            log.push_back({world.StepCount(), e});
        }
    }
    return log;
}

inline std::vector<std::uint64_t> StepsOf(const std::vector<StepEvent>& log, ContactType type) {
    std::vector<std::uint64_t> steps;
    for (const StepEvent& s : log) {
        if (s.event.type == type) {
            steps.push_back(s.step);
        }
    }
    return steps;
}

inline std::vector<std::uint64_t> Range(std::uint64_t first, std::uint64_t last) {
    std::vector<std::uint64_t> r;
    for (std::uint64_t i = first; i <= last; ++i) {
        r.push_back(i);
    }
    return r;
}

} // namespace physics_test
