/*
 * Queues coloured quads on the CPU and draws them in one pass. AddQuad turns each rectangle into
 * six vertices and extends the last batch, or starts a new one when the program or texture
 * differs. Flush uploads all vertices at once, issues one draw per batch and empties the queue.
 * Create must succeed first: it builds the programs and the vertex layout, and it also discards
 * anything queued earlier.
 */
#include "engine/render/UiBatcher.h"

#include "engine/render/GlApi.h"

#include <algorithm>
#include <cstddef>

#include "engine/render/GlContext.h"
#include "engine/render/RenderShaders.h"

namespace engine {

UiBatcher::~UiBatcher() { Release(); }

bool UiBatcher::Create() {
    Release();
    struct Source {
        const char* name;
        const char* fragment;
    };
    // The order must match the Program enum, because AddQuad picks a program by enum value and
    // Flush uses that value as the index into _shaders.
    const Source sources[PROGRAMS] = {
        {"ui fill", RenderShaders::UI_FILL_FRAGMENT},
        {"ui rounded rect", RenderShaders::UI_ROUNDED_FRAGMENT},
        {"ui image", RenderShaders::UI_IMAGE_FRAGMENT},
        {"ui glyph", RenderShaders::UI_GLYPH_FRAGMENT},
    };
    for (int p = 0; p < PROGRAMS; ++p) {
        if (!_shaders[p].Build(sources[p].name, RenderShaders::UI_VERTEX, sources[p].fragment)) {
            Release();
            return false;
        }
        _viewportUniforms[p] = _shaders[p].Uniform("uViewport");
        // glUniform1i writes to the program in use, so Use comes first. Unit 0 is the one Flush
        // makes active before it binds textures.
        _shaders[p].Use();
        if (int texture = _shaders[p].Uniform("uTexture"); texture >= 0) glUniform1i(texture, 0);
    }
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    auto stride = static_cast<GLsizei>(sizeof(Vertex));
    auto field = [](size_t offset) { return reinterpret_cast<void*>(offset); };
    glEnableVertexAttribArray(0);
    // The vertex array remembers the buffer bound at this moment along with each offset. Flush
    // refills that same buffer object, so the layout is set only once. The numbers 0 to 4 must
    // agree with the inputs of the shared vertex shader.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, field(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, field(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, field(offsetof(Vertex, colour)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, field(offsetof(Vertex, local)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, field(offsetof(Vertex, shape)));
    glBindVertexArray(0);
    _capacity = 0;
    return true;
}

void UiBatcher::Release() {
    if (_vao && GlContext::IsCurrent()) {
        glDeleteVertexArrays(1, &_vao);
        glDeleteBuffers(1, &_vbo);
    }
    _vao = _vbo = 0;
    _capacity = 0;
    for (Shader& shader : _shaders) shader.Release();
    Clear();
}

void UiBatcher::Clear() {
    _vertices.clear();
    _batches.clear();
}

void UiBatcher::AddQuad(const PixelRect& rect, const glm::vec4& colour, float cornerRadius, Kind kind, unsigned texture,
                        const glm::vec2& uvMin, const glm::vec2& uvMax) {
    if (rect.width <= 0.0f || rect.height <= 0.0f || colour.a <= 0.0f) return;
    glm::vec2 half = rect.Size() * 0.5f;
    // A radius beyond half the shorter side is cut down: a 100x20 rectangle asking for 50 gets 10,
    // which makes its ends semicircles. A radius of 0 or less selects the plain fill.
    float radius = kind == Kind::Rect ? std::clamp(cornerRadius, 0.0f, std::min(half.x, half.y)) : 0.0f;
    const Program program = kind == Kind::Image ? IMAGE : kind == Kind::Glyph ? GLYPH : radius > 0.0f ? ROUNDED : FILL;
    // A texture passed with a rectangle is dropped, so it cannot split a run of rectangles into
    // separate batches.
    if (program == FILL || program == ROUNDED) texture = 0;
    // Only the last batch is compared, since joining an earlier one would change what covers what.
    // Fill, glyph, fill therefore makes three batches, while two fills and a glyph make two,
    // starting at vertices 0 and 12.
    if (_batches.empty() || _batches.back().program != program || _batches.back().texture != texture) {
        _batches.push_back({program, texture, static_cast<int>(_vertices.size()), 0});
    }
    glm::vec4 shape(half, radius, 0.0f);
    glm::vec2 lo = rect.Min(), hi = rect.Max();
    // The fourth pair is the corner's offset from the centre; interpolated over the quad, it gives
    // each pixel its own offset, to go with the half size and radius in `shape`.
    Vertex corners[4] = {
        {{lo.x, lo.y}, {uvMin.x, uvMin.y}, colour, {-half.x, -half.y}, shape},
        {{hi.x, lo.y}, {uvMax.x, uvMin.y}, colour, {half.x, -half.y}, shape},
        {{hi.x, hi.y}, {uvMax.x, uvMax.y}, colour, {half.x, half.y}, shape},
        {{lo.x, hi.y}, {uvMin.x, uvMax.y}, colour, {-half.x, half.y}, shape},
    };
    // Two triangles sharing the lo-hi diagonal; there is no index buffer, so corners 0 and 2 are
    // stored twice.
    for (int i : {0, 1, 2, 0, 2, 3}) _vertices.push_back(corners[i]);
    _batches.back().count += 6;
}

int UiBatcher::Flush(const glm::ivec2& viewport) {
    // The queue is dropped even when nothing can be drawn, otherwise it would grow frame after
    // frame.
    if (_vertices.empty() || !_vao) {
        Clear();
        return 0;
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own source factor so that an opaque target stays opaque: 0.5 over 1 gives 0.5
    // + 0.5 = 1, where GL_SRC_ALPHA would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    size_t bytes = _vertices.size() * sizeof(Vertex);
    // Orphan the old storage each frame so the driver never waits on last frame's draws.
    _capacity = std::max(bytes, _capacity);
    // The size requested is the largest any flush has needed since Create, so a smaller frame
    // fills only the front of the storage.
    glBufferData(GL_ARRAY_BUFFER, _capacity, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, _vertices.data());
    glActiveTexture(GL_TEXTURE0);
    int calls = 0;
    // No program has the value -1, so the first batch always selects its own.
    int program = -1;
    bool viewportSet[PROGRAMS] = {};
    for (const Batch& b : _batches) {
        if (b.program != program) {
            program = b.program;
            _shaders[program].Use();
            // Uniform values belong to a program and outlast switching away from it, so each
            // program used gets the viewport once per flush.
            if (!viewportSet[program]) {
                glUniform2f(_viewportUniforms[program], static_cast<float>(viewport.x), static_cast<float>(viewport.y));
                viewportSet[program] = true;
            }
        }
        if (b.texture) glBindTexture(GL_TEXTURE_2D, b.texture);
        glDrawArrays(GL_TRIANGLES, b.first, b.count);
        ++calls;
    }
    glBindVertexArray(0);
    Clear();
    return calls;
}

} // namespace engine
