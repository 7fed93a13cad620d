#include "engine/render/RenderPasses.h"

#include "engine/render/GlApi.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

#include <glm/gtc/type_ptr.hpp>

namespace engine {

void RenderPasses::Draw() {
    Sort();
    Upload();
    SetUpDepthAndCulling();
    DrawSolid();
    DrawBlobs();
    DrawSeeThrough();
    DrawParticles();
    PresentScene();
    DrawCanvas();
    Tally();
}

namespace {
// The order std::stable_sort gives (ties keep their queue order) without the buffer it takes
// from the heap on every call: the queue's positions are sorted, ties broken by position, and
// the queue is rebuilt in that order through buffers kept between frames.
template <class T, class Less>
void StableSort(std::vector<T>& queue, std::vector<T>& sorted, std::vector<uint32_t>& order, Less less) {
    order.resize(queue.size());
    std::iota(order.begin(), order.end(), 0u);
    // Breaking ties by position leaves no two entries equal, so the unstable std::sort has just
    // one possible result. Keys 5, 3, 5 give the order 1, 0, 2.
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        if (less(queue[a], queue[b])) return true;
        if (less(queue[b], queue[a])) return false;
        return a < b;
    });
    sorted.clear();
    for (uint32_t i : order) sorted.push_back(queue[i]);
    // The queue's old storage becomes the scratch buffer for the next sort.
    queue.swap(sorted);
}
} // namespace

// Solid meshes are ordered so that equal key and program end up adjacent, which is what DrawRuns
// merges. See-through ones must blend far to near, so there only neighbours that happen to match
// share a call.
void RenderPasses::Sort() {
    StableSort(_r._opaque, _r._sorted, _r._sortOrder, [](const Renderer::QueuedMesh& a, const Renderer::QueuedMesh& b) {
        return a.key != b.key ? a.key < b.key : a.program < b.program;
    });
    StableSort(_r._seeThrough, _r._sorted, _r._sortOrder,
               [](const Renderer::QueuedMesh& a, const Renderer::QueuedMesh& b) { return a.depth > b.depth; });
}

void RenderPasses::Upload() {
    std::vector<MeshInstance>& all = _r._scratch;
    all.clear();
    for (const auto& q : _r._opaque) all.push_back(q.instance);
    // Bases count instances, not bytes: 10 solid meshes, 3 blobs and 4 see-through meshes give
    // bases 10, 13 and 17.
    _blobBase = all.size();
    all.insert(all.end(), _r._blobs.begin(), _r._blobs.end());
    _seeThroughBase = all.size();
    for (const auto& q : _r._seeThrough) all.push_back(q.instance);
    _particleBase = all.size();
    all.insert(all.end(), _r._particleInstances.begin(), _r._particleInstances.end());

    // Bind may leave the mesh vertex buffer bound to GL_ARRAY_BUFFER, so the instance buffer is
    // bound after it; the other way round, the instances would overwrite the vertices.
    _r._meshes.Bind();
    glBindBuffer(GL_ARRAY_BUFFER, _r._instanceBuffer);
    const size_t bytes = all.size() * sizeof(MeshInstance);
    _r._instanceCapacity = std::max(_r._instanceCapacity, bytes);
    // Passing null gives the buffer fresh storage, so the driver need not wait for draws still
    // reading the previous contents. The capacity never shrinks, which keeps the size steady
    // between frames.
    glBufferData(GL_ARRAY_BUFFER, _r._instanceCapacity, nullptr, GL_STREAM_DRAW);
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, all.data());
}

void RenderPasses::SetUpDepthAndCulling() {
    // The light's direction is the way it travels, while the shader wants the way towards it. A
    // zero direction cannot be normalised.
    _toLight = -glm::normalize(_r._light.direction);
    _lightColour = _r._light.colour * _r._light.intensity;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Meshes are wound counter-clockwise in component terms; the world is left-handed, so seen
    // on screen their outsides turn clockwise.
    glFrontFace(GL_CW);
    glActiveTexture(GL_TEXTURE0);
}

void RenderPasses::UseMeshShader(const Shader& shader, const Renderer::MeshUniforms& u) {
    // glUniform calls write to the program in use, so this comes first.
    shader.Use();
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(_r._viewProjection));
    glUniform3fv(u.toLight, 1, glm::value_ptr(_toLight));
    glUniform3fv(u.lightColour, 1, glm::value_ptr(_lightColour));
    glUniform3fv(u.ambient, 1, glm::value_ptr(_r._light.ambient));
}

void RenderPasses::DrawRuns(const std::vector<Renderer::QueuedMesh>& queue, size_t base) {
    // A run is one mesh and texture drawn with one program variant; the program switches, and a
    // texture is bound, only where a run needs it.
    int program = -1;
    TextureId bound = NO_TEXTURE;
    for (size_t i = 0; i < queue.size();) {
        // Finds the end of the run that starts at i. For keys A, A, B with one program, j stops at
        // 2, and the two A instances go out in one call.
        size_t j = i + 1;
        while (j < queue.size() && queue[j].key == queue[i].key && queue[j].program == queue[i].program) ++j;
        if (queue[i].program != program) {
            program = queue[i].program;
            const Renderer::MeshProgram& p = _r._meshPrograms[program];
            UseMeshShader(p.shader, p.uniforms);
        }
        TextureId texture = queue[i].texture;
        // An untextured run leaves the binding alone, so a later run with the earlier texture need
        // not bind it again.
        if (texture != NO_TEXTURE && texture != bound) {
            bound = texture;
            glBindTexture(GL_TEXTURE_2D, _r.GlTexture(bound));
        }
        // The run's place in its queue is shifted by the queue's base: base 13 and i 2 start at
        // instance 15.
        _r._meshes.PointInstances(_r._instanceBuffer, (base + i) * sizeof(MeshInstance));
        _r._meshes.Draw(queue[i].mesh, static_cast<int>(j - i));
        ++_r._building.drawCalls;
        i = j;
    }
}

void RenderPasses::DrawSolid() {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    DrawRuns(_r._opaque, 0);
}

void RenderPasses::DrawBlobs() {
    // From here on everything blends and nothing writes depth, up to the end of the particles.
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target's coverage is kept: 0.5 drawn over 1 stays 1,
    // where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    // The return comes after the blend and depth state is set, since the later passes need it even
    // without blobs.
    if (_r._blobs.empty()) return;
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pulls the blobs slightly towards the viewer in depth, so they do not flicker against ground
    // in the same plane.
    glPolygonOffset(-1.0f, -1.0f);
    UseMeshShader(_r._blobShader, _r._blobUniforms);
    _r._meshes.PointInstances(_r._instanceBuffer, _blobBase * sizeof(MeshInstance));
    _r._meshes.Draw(_r.Primitive(PrimitiveMesh::Quad), static_cast<int>(_r._blobs.size()));
    ++_r._building.drawCalls;
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
}

void RenderPasses::DrawSeeThrough() {
    if (_r._seeThrough.empty()) return;
    DrawRuns(_r._seeThrough, _seeThroughBase);
}

void RenderPasses::DrawParticles() {
    if (!_r._particleBatches.empty()) {
        glDisable(GL_CULL_FACE);
        _r._particleShader.Use();
        glUniformMatrix4fv(_r._particleViewProjection, 1, GL_FALSE, glm::value_ptr(_r._viewProjection));
        glUniform3fv(_r._particleRight, 1, glm::value_ptr(_r._camera.Right()));
        glUniform3fv(_r._particleUp, 1, glm::value_ptr(_r._camera.Up()));
        for (const Renderer::ParticleBatch& b : _r._particleBatches) {
            // Additive batches leave what is behind them at full strength and add to it. Batches
            // are drawn in the order queued, without a depth sort.
            glBlendFunc(GL_SRC_ALPHA, b.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
            _r._meshes.PointInstances(_r._instanceBuffer, (_particleBase + b.first) * sizeof(MeshInstance));
            _r._meshes.Draw(_r.Primitive(PrimitiveMesh::Quad), static_cast<int>(b.count));
            ++_r._building.drawCalls;
        }
    }
    // Outside the condition because DrawBlobs turned depth writes off whether or not there are
    // particles. A depth clear obeys this mask too, so leaving it off would keep old depth in the
    // next frame.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void RenderPasses::PresentScene() {
    // The scaled scene up to the window's size; the canvas then draws on the window itself.
    if (_r._sceneInTarget) _r._sceneTarget.Present(_r._viewport);
}

void RenderPasses::DrawCanvas() {
    _r._building.drawCalls += _r._ui.Flush(_r._viewport);
    glDisable(GL_BLEND);
    glUseProgram(0);
}

void RenderPasses::Tally() {
    _r._building.meshInstances = static_cast<int>(_r._opaque.size() + _r._seeThrough.size());
    _r._building.blobShadows = static_cast<int>(_r._blobs.size());
    _r._building.particles = static_cast<int>(_r._particleInstances.size());
    // Copied once the canvas calls are counted, so the stats describe a whole frame and not one
    // still being built.
    _r._stats = _r._building;
}

} // namespace engine
