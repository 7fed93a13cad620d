#pragma once
// Which narrow phase is running: Bullet's own within a step, or the one PhysicsWorld runs after
// it on the poses the step ended with. The one-point collision tests read it to skip repeating,
// in the next step, work the after-step pass already did.
#include <cstdint>

namespace engine {

struct NarrowPhasePass {
    bool afterStep = false;
    // Off: every pass runs every test (for checking that skipping the repeat changes nothing).
    bool skipRepeats = true;
    // How many tests were skipped so far.
    std::uint64_t skipped = 0;
};

} // namespace engine
