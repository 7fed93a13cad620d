#pragma once
// What the renderer looks through, and the maths the game does with it (tapping a point on the
// screen, placing UI over a world point). Pure maths, no GL, so headless runs use it too.
//
// The world is left-handed, y up, and the camera looks along its own +z. GL's clip space wants the
// opposite handedness, so the projection takes view z as depth directly (a left-handed
// perspective) instead of the usual negated z. Screen pixels and viewport points run from the
// bottom-left corner, like the game's touch maths expects; flip y from window/touch APIs first.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/Ray.h"

namespace engine {

struct Camera {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f; // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;

    glm::vec3 Forward() const { return rotation * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return rotation * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return rotation * glm::vec3(0, 1, 0); }

    // World to view space: x right, y up, z forward (still left-handed).
    glm::mat4 ViewMatrix() const;
    // View space to GL clip space, depth -1..1 from near to far. aspect = width / height.
    glm::mat4 ProjectionMatrix(float aspect) const;
    glm::mat4 ViewProjection(float aspect) const { return ProjectionMatrix(aspect) * ViewMatrix(); }

    // Viewport point: x, y in 0..1 from the bottom-left; z is the distance along the view axis
    // in world units (negative behind the camera, where x and y come out mirrored).
    glm::vec3 WorldToViewportPoint(const glm::vec3& world, float aspect) const;
    // Same, in pixels of a screen of the given size.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world, const glm::vec2& screenSize) const;

    // The ray from the near plane through a viewport point (0..1 from the bottom-left).
    Ray ViewportPointToRay(const glm::vec2& viewport, float aspect) const;
    // The ray through a pixel counted from the bottom-left; the ray starts on the near plane.
    Ray ScreenPointToRay(const glm::vec2& screenPx, const glm::vec2& screenSize) const;
};

} // namespace engine
