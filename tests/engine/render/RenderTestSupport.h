#pragma once
// Small helpers the render tests share: turns about the world axes and pixel comparisons.
#include <cstdlib>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::test {

inline glm::quat Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }
inline glm::quat Pitch(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0)); }

inline bool RedDominant(glm::u8vec4 p) { return p.r > 100 && p.g < 60 && p.b < 60; }

// Every channel, alpha too, within `tolerance` of the other pixel's.
inline bool NearRgba(glm::u8vec4 a, glm::u8vec4 b, int tolerance = 2) {
    for (int i = 0; i < 4; ++i) {
        if (std::abs(int(a[i]) - int(b[i])) > tolerance) return false;
    }
    return true;
}

// The colour within `tolerance` of the other pixel's; alpha is not compared.
inline bool NearRgb(glm::u8vec4 a, glm::u8vec4 b, int tolerance = 2) {
    for (int i = 0; i < 3; ++i) {
        if (std::abs(int(a[i]) - int(b[i])) > tolerance) return false;
    }
    return true;
}

} // namespace engine::test
