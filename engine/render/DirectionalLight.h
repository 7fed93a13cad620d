#pragma once
// The scene's one sun plus the flat ambient that fills the shade.
#include <glm/glm.hpp>

namespace engine {

struct DirectionalLight {
    glm::vec3 direction{0.3f, -1.0f, 0.45f}; // the way the light travels, world space
    glm::vec3 colour{1.0f, 0.97f, 0.92f};
    float intensity = 0.85f;
    glm::vec3 ambient{0.38f, 0.40f, 0.45f};
};

} // namespace engine
