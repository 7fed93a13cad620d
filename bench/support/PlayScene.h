#pragma once
// The play-like scene the render benchmarks draw: a track of platforms running away from the
// camera, poles, hoops, balls and a capsule figure (61 meshes), and the camera that looks at it;
// over it the interface of play: a progress bar, buttons, a title panel and two labels.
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

struct PlayRect {
    engine::PixelRect rect;
    glm::vec4 colour;
    float cornerRadius;
};
struct PlayLabel {
    bool bold;
    const char* text;
    float pixelSize;
    engine::PixelRect rect;
    engine::HorizontalAlign align;
};
// Laid out for a screen of `size` pixels.
std::vector<PlayRect> PlayRects(glm::vec2 size);
std::vector<PlayLabel> PlayLabels(glm::vec2 size);

// One whole frame through the renderer: the scene with a blob shadow under each mesh that asks
// for one, then the interface. The caller swaps.
void DrawPlayFrame(engine::Renderer& r, const std::vector<PlaySceneMesh>& scene, const engine::Camera& cam);

} // namespace bench
