#pragma once
// glm <-> Bullet conversions. Internal to the physics module: nothing outside it includes Bullet.
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

inline btVector3 ToBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }

// Quaternions pass through unchanged (both are x, y, z, w rotations); a zero or non-finite one
// becomes the identity rather than a NaN basis inside the solver.
inline btQuaternion ToBt(const glm::quat& q) {
    const float len2 = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    if (!(len2 > 1e-12f) || !std::isfinite(len2)) {
        return btQuaternion(0.0f, 0.0f, 0.0f, 1.0f);
    }
    const float inv = 1.0f / std::sqrt(len2);
    return btQuaternion(q.x * inv, q.y * inv, q.z * inv, q.w * inv);
}
inline glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

inline btTransform ToBt(const glm::vec3& position, const glm::quat& rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

} // namespace engine
