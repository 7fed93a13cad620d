#pragma once
// Every mesh the game draws, uploaded into one vertex and one index buffer behind one vertex
// array, so a whole frame binds geometry once and each batch is a single instanced draw.
// Per-instance data (model matrix, normal matrix, colour) streams from a second buffer
// whose attributes are re-pointed per batch, since GL 3.3 has no base-instance draw.
#include <cstdint>
#include <vector>

#include "engine/render/MeshData.h"

namespace engine {

using MeshId = uint32_t;

// What one drawn instance carries to the shaders; the layout the vertex array expects.
struct MeshInstance {
    float model[16];
    float normal[9];
    float colour[4];
};

class MeshLibrary {
public:
    MeshLibrary() = default;
    ~MeshLibrary();
    MeshLibrary(const MeshLibrary&) = delete;
    MeshLibrary& operator=(const MeshLibrary&) = delete;

    void Create(); // needs a current context
    void Release();
    void Clear(); // forgets every mesh (Release keeps them, to re-upload into a new context)

    // Appends a mesh; the GPU copy is refreshed on the next Bind (meshes are added at load time).
    MeshId Add(const MeshData& mesh);
    size_t Count() const { return _ranges.size(); }
    bool Contains(MeshId id) const { return id < _ranges.size(); }
    uint32_t IndexCount(MeshId id) const { return _ranges[id].indexCount; }

    // Binds the vertex array and uploads pending meshes.
    void Bind();
    // Points the per-instance attributes at byte offset `offset` of the bound instance buffer.
    void PointInstances(unsigned instanceBuffer, size_t offset);
    void Draw(MeshId id, int instanceCount) const;

private:
    struct Range {
        uint32_t firstIndex;
        uint32_t indexCount;
        int32_t baseVertex;
    };
    std::vector<MeshVertex> _vertices;
    std::vector<uint32_t> _indices;
    std::vector<Range> _ranges;
    bool _dirty = false;
    unsigned _vao = 0, _vbo = 0, _ibo = 0;
};

} // namespace engine
