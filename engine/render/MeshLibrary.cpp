/*
 * Keeps the vertices and indices of the added meshes in CPU-side arrays and mirrors them into one
 * vertex array with its two buffers. Add only grows the arrays and marks them dirty; the upload
 * waits for the next Bind, so a Bind has to come between Add and the first Draw of that mesh.
 * PointInstances and Draw act on whichever vertex array is bound, so they too rely on Bind having
 * run.
 */
#include "engine/render/MeshLibrary.h"

#include "engine/render/GlApi.h"

#include <cstddef>

#include "engine/render/GlContext.h"

namespace engine {

MeshLibrary::~MeshLibrary() { Release(); }

void MeshLibrary::Create() {
    Release();
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_ibo);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo); // recorded in the vertex array
    auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    // These advance once per instance, not per vertex. Their pointers are set later, in
    // PointInstances, once the instance buffer is known.
    for (GLuint a = 3; a <= 10; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    // The new buffers are empty, so meshes kept through a Release must be uploaded again.
    _dirty = true;
}

void MeshLibrary::Release() {
    // GL names can only be deleted in a current context; otherwise they are just forgotten.
    if (_vao && GlContext::IsCurrent()) {
        glDeleteVertexArrays(1, &_vao);
        glDeleteBuffers(1, &_vbo);
        glDeleteBuffers(1, &_ibo);
    }
    _vao = _vbo = _ibo = 0;
}

void MeshLibrary::Clear() {
    _vertices.clear();
    _indices.clear();
    _ranges.clear();
    _dirty = true;
}

MeshId MeshLibrary::Add(const MeshData& mesh) {
    // Taken before the arrays grow, so the old sizes are the new mesh's start. After a first mesh
    // of 24 vertices and 36 indices, the second gets firstIndex 36 and baseVertex 24, and its
    // index 2 is stored as 26.
    Range r{static_cast<uint32_t>(_indices.size()), static_cast<uint32_t>(mesh.indices.size()),
            static_cast<int32_t>(_vertices.size())};
    _vertices.insert(_vertices.end(), mesh.vertices.begin(), mesh.vertices.end());
    // Indices are stored already offset to the mesh's first vertex: GL ES (the browser) has no
    // base-vertex draw, and one kind of draw call serves every platform.
    _indices.reserve(_indices.size() + mesh.indices.size());
    for (uint32_t index : mesh.indices) _indices.push_back(index + static_cast<uint32_t>(r.baseVertex));
    _ranges.push_back(r);
    _dirty = true;
    return static_cast<MeshId>(_ranges.size() - 1);
}

void MeshLibrary::Bind() {
    glBindVertexArray(_vao);
    // Before Create there is no vertex array, so the flag stays set and the upload waits.
    if (_dirty && _vao) {
        glBindBuffer(GL_ARRAY_BUFFER, _vbo);
        glBufferData(GL_ARRAY_BUFFER, _vertices.size() * sizeof(MeshVertex), _vertices.data(), GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, _indices.size() * sizeof(uint32_t), _indices.data(), GL_STATIC_DRAW);
        _dirty = false;
    }
}

void MeshLibrary::PointInstances(unsigned instanceBuffer, size_t offset) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    auto stride = static_cast<GLsizei>(sizeof(MeshInstance));
    auto at = [&](size_t field) { return reinterpret_cast<void*>(offset + field); };
    for (GLuint c = 0; c < 4; ++c) {
        glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, model) + c * 16));
    }
    for (GLuint c = 0; c < 3; ++c) {
        glVertexAttribPointer(7 + c, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, normal) + c * 12));
    }
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, colour)));
}

void MeshLibrary::Draw(MeshId id, int instanceCount) const {
    // The id is used unchecked, so it must come from an Add made since the last Clear.
    const Range& r = _ranges[id];
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(r.indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(static_cast<size_t>(r.firstIndex) * sizeof(uint32_t)),
                            instanceCount);
}

} // namespace engine
