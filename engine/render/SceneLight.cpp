/*
 * Turns a light's authored fields into the DirectionalLight that is drawn with, mending values
 * that are out of range or not finite in the copy and leaving the fields themselves as authored.
 */
#include "engine/render/SceneLight.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"

namespace engine {

void SceneLight::VisitFields(FieldVisitor& v) {
    v("direction", direction);
    v("color", color);
    v("intensity", intensity, {0, MAX_INTENSITY});
    v("ambient", ambient);
}

namespace {
glm::vec3 Clamped(const glm::vec3& c) {
    glm::vec3 out;
    // std::clamp would let a NaN through, so a channel that is not finite becomes 0, while 1.7
    // becomes 1.
    for (int i = 0; i < 3; ++i) out[i] = std::isfinite(c[i]) ? std::clamp(c[i], 0.0f, 1.0f) : 0.0f;
    return out;
}
} // namespace

DirectionalLight SceneLight::Light() const {
    DirectionalLight light;
    float length = glm::length(direction);
    if (std::isfinite(length) && length > 1e-6f) light.direction = direction / length;
    light.colour = Clamped(color);
    light.intensity = std::isfinite(intensity) ? std::clamp(intensity, 0.0f, MAX_INTENSITY) : 0.0f;
    light.ambient = Clamped(ambient);
    return light;
}

} // namespace engine
