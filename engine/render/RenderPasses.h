#pragma once
// The end of a renderer's frame: what BeginFrame..EndFrame queued, drawn in passes.
//   1. sort: solid meshes by texture, mesh and program, see-through ones far to near;
//   2. upload every instance of the frame in one buffer (solid, blobs, see-through, particles);
//   3. solid meshes, each run of one texture and mesh as one instanced call;
//   4. blob shadows over the ground, under whatever stands on it, never writing depth;
//   5. see-through meshes; 6. particles, alpha or additive per batch;
//   7. a scene drawn smaller than the window scaled up to it;
//   8. the canvas, over everything, at the window's size; then the frame's counts become the
//      renderer's stats.
#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Renderer.h"

namespace engine {

class RenderPasses {
public:
    explicit RenderPasses(Renderer& renderer) : _r(renderer) {}
    void Draw();

private:
    void Sort();
    void Upload();
    void SetUpDepthAndCulling();
    void UseMeshShader(const Shader& shader, const Renderer::MeshUniforms& uniforms);
    void DrawRuns(const std::vector<Renderer::QueuedMesh>& queue, size_t base);
    void DrawSolid();
    void DrawBlobs();
    void DrawSeeThrough();
    void DrawParticles();
    void PresentScene();
    void DrawCanvas();
    void Tally();

    Renderer& _r;
    size_t _blobBase = 0, _seeThroughBase = 0, _particleBase = 0;
    glm::vec3 _toLight{0.0f}, _lightColour{0.0f};
};

} // namespace engine
