/*
 * Uploads one vertex and index buffer per primitive kind, then draws the play scene from them with
 * a single flat-colour program. Init has to succeed before DrawFrame: it fills the mesh list,
 * copies the scene and works out the view-projection once, and drawing only reads those.
 */
#include "bench/support/BareGlLoop.h"

#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/MeshData.h"

namespace bench {

// The GL context must still be current here. The benchmark declares this object after its window,
// so it is destroyed first.
BareGlLoop::~BareGlLoop() {
    for (auto& g : _meshes) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ibo);
    }
    _shader.Release();
}

bool BareGlLoop::Init(glm::ivec2 drawableSize) {
    const char* vs =
        "#version 330 core\nlayout(location=0) in vec3 p; uniform mat4 mvp;\n"
        "void main() { gl_Position = mvp * vec4(p, 1.0); }\n";
    const char* fs = "#version 330 core\nuniform vec4 colour; out vec4 o;\nvoid main() { o = colour; }\n";
    if (!_shader.Build("bare", vs, fs)) return false;
    // In PrimitiveMesh order, so a scene entry's kind indexes this list.
    const engine::MeshData sources[] = {engine::MeshData::Box(),      engine::MeshData::Sphere(),
                                        engine::MeshData::Cylinder(), engine::MeshData::Capsule(),
                                        engine::MeshData::Torus(),    engine::MeshData::Plane(),
                                        engine::MeshData::Cone()};
    for (const engine::MeshData& m : sources) {
        GpuMesh g;
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        // The vertex array is bound first so that it records the index buffer and attribute layout
        // set below; DrawFrame then binds nothing else per mesh.
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, m.vertices.size() * sizeof(engine::MeshVertex), m.vertices.data(),
                     GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        // Four bytes per index, matching the GL_UNSIGNED_INT in DrawFrame.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, m.indices.size() * 4, m.indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        // The null offset needs the position to be the first member of MeshVertex; the stride
        // skips the rest.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(engine::MeshVertex), nullptr);
        g.count = static_cast<int>(m.indices.size());
        _meshes.push_back(g);
    }
    _scene = PlayScene();
    _size = drawableSize;
    // The casts matter: 540 / 960 in integers is 0, in floats 0.5625.
    _viewProjection = PlayCamera().ViewProjection(static_cast<float>(_size.x) / static_cast<float>(_size.y));
    _mvpAt = _shader.Uniform("mvp");
    _colourAt = _shader.Uniform("colour");
    return true;
}

void BareGlLoop::DrawFrame() {
    glViewport(0, 0, _size.x, _size.y);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    // GL takes counter-clockwise as front by default, so with culling on these clockwise meshes
    // would lose the wrong faces without this.
    glFrontFace(GL_CW);
    glClearColor(0.55f, 0.75f, 0.95f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    _shader.Use();
    for (const auto& o : _scene) {
        const GpuMesh& g = _meshes[static_cast<int>(o.mesh)];
        glm::mat4 mvp = _viewProjection * o.model;
        glUniformMatrix4fv(_mvpAt, 1, GL_FALSE, glm::value_ptr(mvp));
        glUniform4fv(_colourAt, 1, glm::value_ptr(o.colour));
        glBindVertexArray(g.vao);
        glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
    }
}

} // namespace bench
