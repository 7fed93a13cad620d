#pragma once
// Copies of a vector with components dropped or scaled.
#include <glm/glm.hpp>

namespace hoophop::VectorExtensions {

inline glm::vec3 IgnoreY(const glm::vec3& v) { return {v.x, 0.0f, v.z}; }
inline glm::vec3 Multiply(const glm::vec3& v, float valueX, float valueY, float valueZ) {
    return {v.x * valueX, v.y * valueY, v.z * valueZ};
}
inline glm::vec3 Multiply(const glm::vec3& v, const glm::vec3& valueXYZ) { return v * valueXYZ; }
// The input's y moves into z; its z is dropped.
inline glm::vec3 XOY(const glm::vec3& v) { return {v.x, 0.0f, v.y}; }
inline glm::vec3 XYO(const glm::vec3& v) { return {v.x, v.y, 0.0f}; }
inline glm::vec3 XOZ(const glm::vec3& v) { return {v.x, 0.0f, v.z}; }

} // namespace hoophop::VectorExtensions
