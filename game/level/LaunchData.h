#pragma once
// A launch solution: the velocity to give a ball at release and its flight time to the target.
#include <glm/glm.hpp>

namespace hoophop {

struct LaunchData {
    glm::vec3 InitialVelocity{0.0f};
    float TimeToTarget = 0.0f;

    LaunchData() = default;
    LaunchData(glm::vec3 initialVelocity, float timeToTarget)
        : InitialVelocity(initialVelocity), TimeToTarget(timeToTarget) {}
    bool IsFinite() const;

    // The arc from `from` that rises maxDistanceY above it and comes down through `to` under
    // vertical gravity `gravity` (negative is down). Not finite when no such arc exists.
    static LaunchData Calculate(glm::vec3 from, glm::vec3 to, float maxDistanceY, float gravity);
};

} // namespace hoophop
