#pragma once
// The floor every renderer figure is held against: the same picture as the renderer's play frame
// (bench/support/PlayScene), drawn as plainly as GL allows. The play scene's meshes lit a vertex
// as the renderer lights them, one draw per object with its own uniforms; the blob shadows under
// the same objects; the interface's rectangles, rounded ones with their outline, and the labels'
// glyph quads from the same font layout, all put in one buffer once and drawn each frame. No
// queue, no sort, no batching, no state kept between draws: what is left between this and the
// renderer is the renderer's own overhead. Needs a current GL 3.3 context (an open engine::Window).
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "bench/support/PlayScene.h"
#include "engine/render/Font.h"
#include "engine/render/Shader.h"

namespace bench {

class BareGlLoop {
public:
    BareGlLoop() = default;
    ~BareGlLoop();
    BareGlLoop(const BareGlLoop&) = delete;
    BareGlLoop& operator=(const BareGlLoop&) = delete;

    bool Init(glm::ivec2 drawableSize); // false when a shader does not build or a font is missing
    void DrawFrame();                   // clear and draw; the caller swaps

private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int count = 0;
    };
    // One stretch of the interface's buffer drawn with one program (and glyph atlas).
    struct UiRun {
        int program; // 0 fill, 1 rounded, 2 glyph
        unsigned texture;
        int first, count;
    };
    bool BuildInterface();

    engine::Shader _lit, _blob, _uiFill, _uiRounded, _uiGlyph;
    std::vector<GpuMesh> _meshes; // in PrimitiveMesh order, the quad last
    std::vector<PlaySceneMesh> _scene;
    std::unique_ptr<engine::Font> _regular, _bold;
    unsigned _uiVao = 0, _uiVbo = 0;
    std::vector<UiRun> _uiRuns;
    glm::ivec2 _size{0};
    glm::mat4 _viewProjection{1.0f};
    int _litMvp = -1, _litNormal = -1, _litColour = -1, _litToLight = -1, _litLight = -1, _litAmbient = -1;
    int _blobMvp = -1, _blobColour = -1;
    int _uiViewport[3] = {-1, -1, -1};
};

} // namespace bench
