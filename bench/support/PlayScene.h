#pragma once
// The play-like scene the render benchmarks draw: a track of platforms running away from the
// camera, poles, hoops, balls and a capsule figure (61 meshes), and the camera that looks at it.
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace bench {

struct PlaySceneMesh {
    engine::PrimitiveMesh mesh;
    glm::mat4 model;
    glm::vec4 colour;
    bool shadow;
};

std::vector<PlaySceneMesh> PlayScene();
engine::Camera PlayCamera();

} // namespace bench
