#pragma once
// The 2D canvas pass: rounded rectangles, images and glyphs, drawn in the order they were asked
// for, over the 3D scene. Quads stream into one vertex buffer; a draw call is issued only when
// the texture changes, and plain rectangles (which sample nothing) never break a batch.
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
    int Flush(const glm::ivec2& viewport, unsigned whiteTexture);

private:
    struct Vertex {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec4 colour;
        glm::vec2 local;
        glm::vec4 shape;
    };
    struct Batch {
        unsigned texture; // 0 while only rects are in it
        int first;
        int count;
    };
    std::vector<Vertex> _vertices;
    std::vector<Batch> _batches;
    Shader _shader;
    int _viewportUniform = -1;
    unsigned _vao = 0, _vbo = 0;
    size_t _capacity = 0;
};

} // namespace engine
