/*
 * Solves a ballistic arc from its peak height, timing the rise and the fall separately.
 */
#include "game/level/LaunchData.h"

#include <cmath>

#include "engine/core/MathX.h"

namespace hoophop {

bool LaunchData::IsFinite() const {
    return std::isfinite(InitialVelocity.x) && std::isfinite(InitialVelocity.y) && std::isfinite(InitialVelocity.z) &&
           std::isfinite(TimeToTarget);
}

LaunchData LaunchData::Calculate(glm::vec3 from, glm::vec3 to, float h, float g) {
    float dy = to.y - from.y;
    glm::vec3 d(to.x - from.x, 0.0f, to.z - from.z);
    float tUp = std::sqrt(-2.0f * h / g);
    // With g = -10, h = 5 and dy = 0 both halves last 1 s and v is 10; a target above the peak
    // makes this root NaN.
    float tDown = std::sqrt(2.0f * (dy - h) / g);
    float t = tUp + tDown;
    float v = std::sqrt(-2.0f * g * h) * -engine::MathX::Sign(g);
    return LaunchData(d / t + glm::vec3(0.0f, v, 0.0f), t);
}

} // namespace hoophop
