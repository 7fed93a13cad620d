/*
 * Scalar, vector and quaternion helpers on top of glm that give degenerate directions a defined
 * result: Normalized turns a tiny vector into zero, and the rotation builders test for that zero
 * and return the identity. LookRotation falls back on FromToRotation, and RotateTowards takes its
 * step from Angle, so the thresholds of one carry over to the other.
 */
#include "engine/core/MathX.h"

#include <algorithm>
#include <cmath>

namespace engine::MathX {

float Round(float f) { return std::nearbyint(f); }
int RoundToInt(float f) { return static_cast<int>(std::nearbyint(f)); }
float Clamp01(float f) { return std::clamp(f, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

// The tolerance grows with the larger value: near 1000 it is about 0.001. The EPSILON term keeps
// it above zero, as 0 and 0 would otherwise fail the strict comparison.
bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), EPSILON * 8.0f);
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

glm::vec3 Normalized(const glm::vec3& v) {
    float m = glm::length(v);
    return m > 1e-5f ? v / m : glm::vec3(0.0f);
}

glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
glm::vec3 LerpUnclamped(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * t; }

glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistanceDelta) {
    glm::vec3 d = target - current;
    float sq = glm::dot(d, d);
    // Equal points return here, before the division by zero. A negative step skips the squared
    // comparison, which would lose its sign, and moves away from the target.
    if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + d / std::sqrt(sq) * maxDistanceDelta;
}

bool Equal(const glm::vec3& a, const glm::vec3& b) {
    glm::vec3 d = a - b;
    return glm::dot(d, d) < 1e-10f;
}

glm::quat AngleAxis(float degrees, const glm::vec3& axis) {
    glm::vec3 n = Normalized(axis);
    if (n == glm::vec3(0.0f)) return glm::quat(1, 0, 0, 0);
    return glm::angleAxis(degrees * DEG2RAD, n);
}

glm::quat Euler(float x, float y, float z) {
    return AngleAxis(y, {0, 1, 0}) * AngleAxis(x, {1, 0, 0}) * AngleAxis(z, {0, 0, 1});
}
glm::quat Euler(const glm::vec3& d) { return Euler(d.x, d.y, d.z); }

glm::vec3 EulerAngles(const glm::quat& q) {
    // Inverse of q = qY * qX * qZ.
    glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]; forward = column 2, up = column 1, right = column 0.
    float sx = -m[2][1];
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // With x near 90 or -90 degrees, y and z turn about the same axis and only their combination
    // is known. z is set to 0 and y takes it all: (90, 30, 10) comes back as about (90, 20, 0).
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    auto wrap = [](float deg) {
        deg = std::fmod(deg, 360.0f);
        return deg < 0 ? deg + 360.0f : deg;
    };
    return {wrap(x * RAD2DEG), wrap(y * RAD2DEG), wrap(z * RAD2DEG)};
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    glm::vec3 z = Normalized(forward);
    if (z == glm::vec3(0.0f)) return glm::quat(1, 0, 0, 0);
    glm::vec3 x = glm::cross(up, z);
    // An up that is zero or parallel to forward gives no sideways direction, so only forward is
    // honoured.
    if (glm::dot(x, x) < 1e-12f) return FromToRotation({0, 0, 1}, z);
    x = glm::normalize(x);
    glm::vec3 y = glm::cross(z, x);
    glm::mat3 m(x, y, z);
    return glm::normalize(glm::quat_cast(m));
}

glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to) {
    glm::vec3 a = Normalized(from), b = Normalized(to);
    if (a == glm::vec3(0.0f) || b == glm::vec3(0.0f)) return glm::quat(1, 0, 0, 0);
    float d = glm::dot(a, b);
    if (d > 0.999999f) return glm::quat(1, 0, 0, 0);
    // Opposite directions have no usable cross product. Any perpendicular axis serves for the half
    // turn, and the second try covers a direction along x.
    if (d < -0.999999f) {
        glm::vec3 axis = glm::cross(glm::vec3(1, 0, 0), a);
        if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(glm::vec3(0, 1, 0), a);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    glm::vec3 c = glm::cross(a, b);
    // This is the half-angle quaternion before scaling: for 90 degrees, w = 1 and a vector of
    // length 1 normalise to w = 0.707, the cosine of 45 degrees.
    glm::quat q(1.0f + d, c.x, c.y, c.z);
    return glm::normalize(q);
}

float Angle(const glm::quat& a, const glm::quat& b) {
    float d = std::min(std::fabs(glm::dot(a, b)), 1.0f);
    // Differences below about 0.16 degrees read as 0, which makes RotateTowards finish on its
    // target.
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * RAD2DEG;
}

glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t) {
    glm::quat bb = glm::dot(a, b) < 0 ? -b : b;
    return glm::slerp(a, bb, Clamp01(t));
}

glm::quat QLerp(const glm::quat& a, const glm::quat& b, float t) {
    glm::quat bb = glm::dot(a, b) < 0 ? -b : b;
    t = Clamp01(t);
    return glm::normalize(a * (1 - t) + bb * t);
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    glm::quat bb = glm::dot(from, to) < 0 ? -to : to;
    // For rotations 90 degrees apart, a step of 30 gives t = 1/3.
    return glm::slerp(from, bb, std::min(1.0f, maxDegreesDelta / angle));
}

} // namespace engine::MathX
