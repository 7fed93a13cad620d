#pragma once
// The 2D canvas pass: rectangles, rounded or not, images and glyphs, drawn in the order they were
// asked for, over the 3D scene. Quads stream into one vertex buffer. Each kind of quad has a
// program of its own that does only its work: a plain fill writes its colour, only a rectangle
// with corners works out the rounded outline, only images and glyphs sample a texture (on a
// software rasteriser the per-pixel work is most of the canvas's cost). A draw call is issued
// where the program or the texture changes.
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/PixelRect.h"
#include "engine/render/Shader.h"

namespace engine {

class UiBatcher {
public:
    enum class Kind { Rect = 0, Image = 1, Glyph = 2 };

    UiBatcher() = default;
    ~UiBatcher();
    UiBatcher(const UiBatcher&) = delete;
    UiBatcher& operator=(const UiBatcher&) = delete;

    bool Create(); // needs a current context
    void Release();

    void Clear();
    // uvMin/uvMax are ignored for rects; texture 0 means none.
    void AddQuad(const PixelRect& rect, const glm::vec4& colour, float cornerRadius, Kind kind, unsigned texture,
                 const glm::vec2& uvMin = glm::vec2(0.0f), const glm::vec2& uvMax = glm::vec2(1.0f));
    bool HasWork() const { return !_vertices.empty(); }

    // Draws everything queued; returns the number of draw calls. GL blend state is left on.
    int Flush(const glm::ivec2& viewport);

private:
    struct Vertex {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec4 colour;
        glm::vec2 local;
        glm::vec4 shape;
    };
    enum Program { FILL, ROUNDED, IMAGE, GLYPH, PROGRAMS };
    struct Batch {
        Program program;
        unsigned texture; // 0 for the rectangles' programs
        int first;
        int count;
    };
    std::vector<Vertex> _vertices;
    std::vector<Batch> _batches;
    Shader _shaders[PROGRAMS];
    int _viewportUniforms[PROGRAMS] = {-1, -1, -1, -1};
    unsigned _vao = 0, _vbo = 0;
    size_t _capacity = 0;
};

} // namespace engine
