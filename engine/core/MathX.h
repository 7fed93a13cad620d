#pragma once
// Float maths with the exact conventions the game's tuning was made with: Sign(0) is 1, rounding
// is half to even, tiny vectors normalise to zero, Euler angles apply z, then x, then y.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::MathX {

constexpr float EPSILON = 1.401298e-45f;
constexpr float DEG2RAD = 0.017453292519943295f;
constexpr float RAD2DEG = 57.29577951308232f;

inline float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }
float Round(float f); // half to even
int RoundToInt(float f);
float Clamp01(float f);
float Lerp(float a, float b, float t); // t clamped
bool Approximately(float a, float b);
float MoveTowards(float current, float target, float maxDelta);

glm::vec3 Normalized(const glm::vec3& v); // zero below 1e-5
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t);
glm::vec3 LerpUnclamped(const glm::vec3& a, const glm::vec3& b, float t);
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistanceDelta);
bool Equal(const glm::vec3& a, const glm::vec3& b); // squared distance < 1e-10

glm::quat Euler(float x, float y, float z); // degrees
glm::quat Euler(const glm::vec3& degrees);
glm::vec3 EulerAngles(const glm::quat& q); // degrees, each in [0, 360)
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));
glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to);
glm::quat AngleAxis(float degrees, const glm::vec3& axis);
float Angle(const glm::quat& a, const glm::quat& b);              // degrees
glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t); // t clamped, shortest arc
glm::quat QLerp(const glm::quat& a, const glm::quat& b, float t); // t clamped, shortest arc
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegreesDelta);

} // namespace engine::MathX
