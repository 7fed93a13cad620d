/*
 * Draws the play scene in three passes with direct GL calls: lit meshes, blob shadows, then the
 * interface. Init compiles the programs, uploads the meshes, fixes the view for one drawable size
 * and ends in BuildInterface, which bakes rectangles and text into one vertex buffer and a list of
 * runs. DrawFrame then only sets state and uniforms and replays those buffers, so it must follow
 * an Init that returned true. The GL context has to be current for all of this, destruction
 * included.
 */
#include "bench/support/BareGlLoop.h"

#include <epoxy/gl.h>

#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/DirectionalLight.h"
#include "engine/render/FontLocator.h"
#include "engine/render/MeshData.h"

namespace bench {

namespace {

// The normal is normalised after the matrix because an inverse transpose changes its length under
// scale. toLight is used as it comes, so the caller must pass a unit vector.
const char* const LIT_VERTEX = R"(#version 330 core
layout(location = 0) in vec3 p;
layout(location = 1) in vec3 n;
uniform mat4 mvp;
uniform mat3 normalMatrix;
uniform vec4 colour;
uniform vec3 toLight, light, ambient;
out vec4 c;
void main() {
    gl_Position = mvp * vec4(p, 1.0);
    c = vec4(colour.rgb * (ambient + light * max(dot(normalize(normalMatrix * n), toLight), 0.0)), colour.a);
})";
const char* const COLOUR_FRAGMENT = R"(#version 330 core
in vec4 c;
out vec4 o;
void main() { o = c; })";

// Maps uv from 0..1 to -1..1, so length(v) in the fragment stage is 0 at the centre of the quad
// and 1 at the middle of each edge.
const char* const BLOB_VERTEX = R"(#version 330 core
layout(location = 0) in vec3 p;
layout(location = 2) in vec2 uv;
uniform mat4 mvp;
out vec2 v;
void main() { gl_Position = mvp * vec4(p, 1.0); v = uv * 2.0 - 1.0; })";
// With opacity 0.45 the alpha stays 0.45 out to radius 0.35, is 0.225 halfway down the fade at
// 0.675, and reaches 0 at radius 1. The corners of the quad, at about 1.41, are discarded.
const char* const BLOB_FRAGMENT = R"(#version 330 core
in vec2 v;
uniform float opacity;
out vec4 o;
void main() {
    float a = opacity * (1.0 - smoothstep(0.35, 1.0, length(v)));
    if (a <= 0.002) discard;
    o = vec4(0.0, 0.0, 0.0, a);
})";

// The interface: position, then uv (glyphs) or the offset from the centre (rounded rects),
// colour, and half size with the corner radius.
const char* const UI_VERTEX = R"(#version 330 core
layout(location = 0) in vec2 p;
layout(location = 1) in vec2 t;
layout(location = 2) in vec4 colour;
layout(location = 3) in vec3 shape;
uniform vec2 viewport;
out vec2 v;
flat out vec4 c;
flat out vec3 s;
void main() { gl_Position = vec4(p / viewport * 2.0 - 1.0, 0.0, 1.0); v = t; c = colour; s = shape; })";
const char* const UI_FILL_FRAGMENT = R"(#version 330 core
flat in vec4 c;
out vec4 o;
void main() { o = c; })";
// d is the signed distance in pixels to the rounded outline, negative inside, and the clamp turns
// it into a ramp one pixel wide. For half size 75x30 and radius 14, the point (75, 0) gives q =
// (14, -16) and d = 0, so half the alpha; the corner (75, 30) gives d of about 5.8, so none.
const char* const UI_ROUNDED_FRAGMENT = R"(#version 330 core
in vec2 v;
flat in vec4 c;
flat in vec3 s;
out vec4 o;
void main() {
    vec2 q = abs(v) - s.xy + s.z;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - s.z;
    o = vec4(c.rgb, c.a * clamp(0.5 - d, 0.0, 1.0));
})";
const char* const UI_GLYPH_FRAGMENT = R"(#version 330 core
in vec2 v;
flat in vec4 c;
uniform sampler2D atlas;
out vec4 o;
void main() { o = vec4(c.rgb, c.a * texture(atlas, v).r); })";

// One layout serves all three interface programs, so a single buffer and vertex array are enough.
// The attribute offsets set in BuildInterface follow these members. Colour and shape are flat in
// the shaders, hence the same value in each corner of a quad.
struct UiVertex {
    glm::vec2 position, uv;
    glm::vec4 colour;
    glm::vec3 shape;
};

// Appends six vertices for each quad, as there is no index buffer; the run counts in
// BuildInterface are therefore multiples of six.
void AddQuad(std::vector<UiVertex>& out, glm::vec2 lo, glm::vec2 hi, glm::vec2 uvLo, glm::vec2 uvHi, glm::vec4 colour,
             glm::vec3 shape) {
    const UiVertex corners[4] = {{{lo.x, lo.y}, {uvLo.x, uvLo.y}, colour, shape},
                                 {{hi.x, lo.y}, {uvHi.x, uvLo.y}, colour, shape},
                                 {{hi.x, hi.y}, {uvHi.x, uvHi.y}, colour, shape},
                                 {{lo.x, hi.y}, {uvLo.x, uvHi.y}, colour, shape}};
    // Both triangles wind counter-clockwise with y up, which is the back side under the GL_CW
    // front face of DrawFrame. The interface shows only because culling is already off when it is
    // drawn.
    for (int i : {0, 1, 2, 0, 2, 3}) out.push_back(corners[i]);
}

} // namespace

// Also works after an Init that failed part way: _meshes holds just what was created, and _uiVao
// is still 0 if BuildInterface gave up before making its buffers.
BareGlLoop::~BareGlLoop() {
    for (auto& g : _meshes) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ibo);
    }
    if (_uiVao) {
        glDeleteVertexArrays(1, &_uiVao);
        glDeleteBuffers(1, &_uiVbo);
    }
    _regular.reset(); // their atlases are textures
    _bold.reset();
    for (engine::Shader* s : {&_lit, &_blob, &_uiFill, &_uiRounded, &_uiGlyph}) s->Release();
}

// Call it once per object, since _meshes and _uiRuns are appended to and not cleared. Both sides
// of drawableSize must be above zero, the height because the aspect ratio divides by it.
bool BareGlLoop::Init(glm::ivec2 drawableSize) {
    if (!_lit.Build("bare lit", LIT_VERTEX, COLOUR_FRAGMENT) || !_blob.Build("bare blob", BLOB_VERTEX, BLOB_FRAGMENT) ||
        !_uiFill.Build("bare fill", UI_VERTEX, UI_FILL_FRAGMENT) ||
        !_uiRounded.Build("bare rounded", UI_VERTEX, UI_ROUNDED_FRAGMENT) ||
        !_uiGlyph.Build("bare glyph", UI_VERTEX, UI_GLYPH_FRAGMENT))
        return false;
    // The order is a contract with DrawFrame, which indexes _meshes by the value of PrimitiveMesh
    // and takes the last entry as the shadow quad.
    const engine::MeshData sources[] = {engine::MeshData::Box(),      engine::MeshData::Sphere(),
                                        engine::MeshData::Cylinder(), engine::MeshData::Capsule(),
                                        engine::MeshData::Torus(),    engine::MeshData::Plane(),
                                        engine::MeshData::Cone(),     engine::MeshData::Quad()};
    const auto stride = static_cast<GLsizei>(sizeof(engine::MeshVertex));
    for (const engine::MeshData& m : sources) {
        GpuMesh g;
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, m.vertices.size() * sizeof(engine::MeshVertex), m.vertices.data(),
                     GL_STATIC_DRAW);
        // The vertex array records this binding, so it must be bound at this point; DrawFrame then
        // binds only the vertex array before its indexed draws.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, m.indices.size() * 4, m.indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(engine::MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(engine::MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(engine::MeshVertex, uv)));
        g.count = static_cast<int>(m.indices.size());
        _meshes.push_back(g);
    }
    glBindVertexArray(0);
    _scene = PlayScene();
    // Set before BuildInterface, which lays everything out in these pixels. The projection is
    // fixed here too, so another drawable size needs another object.
    _size = drawableSize;
    _viewProjection = PlayCamera().ViewProjection(static_cast<float>(_size.x) / static_cast<float>(_size.y));
    _litMvp = _lit.Uniform("mvp");
    _litNormal = _lit.Uniform("normalMatrix");
    _litColour = _lit.Uniform("colour");
    _litToLight = _lit.Uniform("toLight");
    _litLight = _lit.Uniform("light");
    _litAmbient = _lit.Uniform("ambient");
    _blobMvp = _blob.Uniform("mvp");
    _blobColour = _blob.Uniform("opacity");
    return BuildInterface();
}

bool BareGlLoop::BuildInterface() {
    _regular = std::make_unique<engine::Font>();
    _bold = std::make_unique<engine::Font>();
    if (!_regular->Load(engine::FontLocator::Find(engine::FontWeight::Regular)) ||
        !_bold->Load(engine::FontLocator::Find(engine::FontWeight::Bold)))
        return false;
    const glm::vec2 size(_size);
    std::vector<UiVertex> vertices;
    // Closes a run over all the vertices added since the previous one, so call it after the quads.
    // The first rectangle gives first 0, count 6; the second gives first 6, count 6.
    auto run = [&](int program, unsigned texture) {
        int first = _uiRuns.empty() ? 0 : _uiRuns.back().first + _uiRuns.back().count;
        _uiRuns.push_back({program, texture, first, static_cast<int>(vertices.size()) - first});
    };
    for (const PlayRect& r : PlayRects(size)) {
        glm::vec2 half = r.rect.Size() * 0.5f;
        // A radius larger than the shorter half side would break the distance formula. An 80x40
        // rectangle with radius 20 sits right at the limit and gets fully round ends.
        float radius = glm::min(r.cornerRadius, glm::min(half.x, half.y));
        AddQuad(vertices, r.rect.Min(), r.rect.Max(), -half, half, r.colour, glm::vec3(half, radius));
        run(radius > 0.0f ? 1 : 0, 0);
    }
    std::vector<engine::GlyphQuad> glyphs;
    for (const PlayLabel& l : PlayLabels(size)) {
        glyphs.clear();
        const engine::Texture* atlas =
            (l.bold ? *_bold : *_regular)
                .Layout(l.text, l.pixelSize, l.rect, l.align, engine::VerticalAlign::Middle, false, glyphs);
        if (!atlas) return false;
        for (const engine::GlyphQuad& g : glyphs)
            AddQuad(vertices, g.min, g.max, g.uvMin, g.uvMax, glm::vec4(1.0f), glm::vec3(0.0f));
        // Only the GL name of the atlas is kept, so the fonts must outlive the runs; that is why
        // they are members.
        run(2, atlas->Id());
    }
    glGenVertexArrays(1, &_uiVao);
    glGenBuffers(1, &_uiVbo);
    glBindVertexArray(_uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, _uiVbo);
    glBufferData(GL_ARRAY_BUFFER, vertices.size() * sizeof(UiVertex), vertices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, colour)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, shape)));
    glBindVertexArray(0);
    engine::Shader* programs[3] = {&_uiFill, &_uiRounded, &_uiGlyph};
    // Indexed by the program number stored in each run, so this array and the one in DrawFrame
    // must keep the same order.
    for (int p = 0; p < 3; ++p) _uiViewport[p] = programs[p]->Uniform("viewport");
    // glUniform1i acts on the program in use. The sampler value stays with the program, so setting
    // it once to unit 0 is enough for all frames.
    _uiGlyph.Use();
    glUniform1i(_uiGlyph.Uniform("atlas"), 0);
    return true;
}

void BareGlLoop::DrawFrame() {
    glViewport(0, 0, _size.x, _size.y);
    // glClear obeys the depth mask, so writing has to be on before the clear or the old depth
    // would remain.
    glDepthMask(GL_TRUE);
    glClearColor(0.55f, 0.75f, 0.95f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);

    const engine::DirectionalLight light;
    _lit.Use();
    // The light's direction points away from the light, while the shader wants the way towards it.
    glUniform3fv(_litToLight, 1, glm::value_ptr(-glm::normalize(light.direction)));
    glUniform3fv(_litLight, 1, glm::value_ptr(light.colour * light.intensity));
    glUniform3fv(_litAmbient, 1, glm::value_ptr(light.ambient));
    for (const auto& o : _scene) {
        const GpuMesh& g = _meshes[static_cast<int>(o.mesh)];
        glm::mat4 mvp = _viewProjection * o.model;
        // The inverse transpose keeps normals perpendicular under uneven scale: a box scaled by
        // 0.3 in y has its y normals stretched by 1/0.3, about 3.33, and the shader normalises
        // them. A model with a zero scale has no inverse.
        glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(o.model)));
        glUniformMatrix4fv(_litMvp, 1, GL_FALSE, glm::value_ptr(mvp));
        glUniformMatrix3fv(_litNormal, 1, GL_FALSE, glm::value_ptr(normal));
        glUniform4fv(_litColour, 1, glm::value_ptr(o.colour));
        glBindVertexArray(g.vao);
        glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
    }

    // Shadows: the quad laid flat a hair over the ground under each object that asks for one.
    glEnable(GL_BLEND);
    // The separate alpha factors keep an opaque target opaque: 0.45 + 1 * 0.55 = 1. Using the
    // colour factors for alpha too would leave 0.7525.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Shadows are still tested against depth but do not write it, so overlapping ones blend with
    // each other.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // The negative offset pulls the shadows towards the viewer in depth, on top of the 0.01 lift,
    // to keep them from flickering against the ground.
    glPolygonOffset(-1.0f, -1.0f);
    _blob.Use();
    glUniform1f(_blobColour, 0.45f);
    const GpuMesh& quad = _meshes.back();
    glBindVertexArray(quad.vao);
    for (const auto& o : _scene) {
        if (!o.shadow) continue;
        const glm::vec3 at(o.model[3]);
        const float d = 0.8f;
        // The columns send the quad's x to world x, its y to world z and its z to world -y. Only x
        // and z come from the object: one at (3, 1, 7) gets its shadow centred on (3, 0.01, 7).
        glm::mat4 model(glm::vec4(d, 0, 0, 0), glm::vec4(0, 0, d, 0), glm::vec4(0, -1, 0, 0),
                        glm::vec4(at.x, 0.01f, at.z, 1));
        glUniformMatrix4fv(_blobMvp, 1, GL_FALSE, glm::value_ptr(_viewProjection * model));
        glDrawElements(GL_TRIANGLES, quad.count, GL_UNSIGNED_INT, nullptr);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Depth writing must be back on for whatever draws next; culling stays off for the interface
    // quads.
    glDepthMask(GL_TRUE);

    // The interface, over everything.
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(_uiVao);
    glActiveTexture(GL_TEXTURE0);
    engine::Shader* programs[3] = {&_uiFill, &_uiRounded, &_uiGlyph};
    // With the depth test off, order alone decides what lies on top: rectangles were added first,
    // so the labels cover them.
    for (const UiRun& r : _uiRuns) {
        programs[r.program]->Use();
        glUniform2f(_uiViewport[r.program], static_cast<float>(_size.x), static_cast<float>(_size.y));
        if (r.texture) glBindTexture(GL_TEXTURE_2D, r.texture);
        glDrawArrays(GL_TRIANGLES, r.first, r.count);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

} // namespace bench
