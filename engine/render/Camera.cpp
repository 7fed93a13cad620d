#include "engine/render/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

glm::mat4 Camera::ViewMatrix() const {
    // Inverse of translate(position) * rotate(rotation), without a general 4x4 inverse.
    glm::mat4 inverseRotation = glm::mat4_cast(glm::conjugate(rotation));
    return glm::translate(inverseRotation, -position);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    if (!(aspect > 0.0f)) aspect = 1.0f;
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world, float aspect) const {
    glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    glm::vec4 clip = ProjectionMatrix(aspect) * view;
    // w is the view z; a point exactly on the camera plane has no projection, keep it finite.
    float w = std::abs(clip.w) < 1e-7f ? 1e-7f : clip.w;
    glm::vec2 ndc = glm::vec2(clip) / w;
    return glm::vec3(ndc * 0.5f + 0.5f, view.z);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, const glm::vec2& screenSize) const {
    float aspect = screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f;
    glm::vec3 v = WorldToViewportPoint(world, aspect);
    return glm::vec3(glm::vec2(v) * screenSize, v.z);
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport, float aspect) const {
    if (!(aspect > 0.0f)) aspect = 1.0f;
    float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f);
    glm::vec2 ndc = viewport * 2.0f - 1.0f;
    // The point on the near plane, in view space, then turned into the world.
    glm::vec3 onNear(ndc.x * halfHeight * aspect * nearClip, ndc.y * halfHeight * nearClip, nearClip);
    glm::vec3 worldOffset = rotation * onNear;
    return Ray{position + worldOffset, glm::normalize(worldOffset)};
}

Ray Camera::ScreenPointToRay(const glm::vec2& screenPx, const glm::vec2& screenSize) const {
    glm::vec2 size = glm::max(screenSize, glm::vec2(1.0f));
    return ViewportPointToRay(screenPx / size, size.x / size.y);
}

} // namespace engine
