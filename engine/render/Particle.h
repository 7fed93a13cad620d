#pragma once
// One soft round camera-facing billboard, as particle effects hand them to the renderer.
#include <glm/glm.hpp>

namespace engine {

struct Particle {
    glm::vec3 position{0.0f};
    float size = 0.1f; // world units across
    glm::vec4 colour{1.0f};
};

} // namespace engine
