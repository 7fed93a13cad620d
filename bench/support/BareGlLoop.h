#pragma once
// The floor every renderer figure is held against: the play scene's meshes and transforms, one
// program that writes a flat colour, one draw per object with its own buffers, nothing else.
// Needs a current GL 3.3 context (an open engine::Window).
#include <vector>

#include <glm/glm.hpp>

#include "bench/support/PlayScene.h"
#include "engine/render/Shader.h"

namespace bench {

class BareGlLoop {
public:
    BareGlLoop() = default;
    ~BareGlLoop();
    BareGlLoop(const BareGlLoop&) = delete;
    BareGlLoop& operator=(const BareGlLoop&) = delete;

    bool Init(glm::ivec2 drawableSize); // false when the shader does not build
    void DrawFrame();                   // clear and draw; the caller swaps

private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int count = 0;
    };
    engine::Shader _shader;
    std::vector<GpuMesh> _meshes;
    std::vector<PlaySceneMesh> _scene;
    glm::ivec2 _size{0};
    glm::mat4 _viewProjection{1.0f};
    int _mvpAt = -1, _colourAt = -1;
};

} // namespace bench
