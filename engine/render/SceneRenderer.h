#pragma once
// Draws the live scene through the Renderer each frame: the main camera's view and background,
// every active mesh renderer at its object's world placement with its current material, a blob
// shadow under each one that asks for it, and every active particle system's particles. With no
// camera in the scene the frame is cleared to DEFAULT_CLEAR and seen from the origin. The scene's
// newest active SceneLight lights it; with none, the light the SceneRenderer was made with.
//
// Where a shadow lies: the ground probe, when the app installs one (a downward physics ray, say),
// says the ground height under the object, or that there is none and no shadow is drawn. Without
// a probe the shadow lies at the lowest point of the object's own mesh as placed in the world (its
// bounding box corners through the world matrix): right for things standing on the ground, and
// it cannot show a shadow far below a jumping thing.
//
// DrawScene starts the renderer's frame; queue the canvas after it, then Renderer::EndFrame.
#include <functional>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

namespace engine {

class ParticleSystem;
class SceneLight;
class WorldText;

class SceneRenderer {
public:
    static inline const glm::vec4 DEFAULT_CLEAR{0.55f, 0.78f, 0.95f, 1.0f};
    static constexpr float SHADOW_OPACITY = 0.45f;
    // The font pixel sizes world labels are drawn from.
    static constexpr float WORLD_TEXT_BAKED_SIZES[] = {32.0f, 64.0f, 128.0f};

    // Ground height under a renderer whose world position is `position`; none for no ground.
    using GroundProbe = std::function<std::optional<float>(const MeshRenderer& renderer, const glm::vec3& position)>;

    // `light` lights the scenes that carry no SceneLight.
    explicit SceneRenderer(Renderer& renderer, const DirectionalLight& light = {});

    void SetGroundProbe(GroundProbe probe) { _probe = std::move(probe); }

    // Begins the renderer's frame through the scene's main camera and queues the whole scene.
    void DrawScene(const Scene& scene);

    // The camera and background of the last DrawScene.
    const Camera& FrameCamera() const { return _camera; }
    const glm::vec4& FrameClearColour() const { return _clear; }
    // The light the last DrawScene lit the scene with.
    const DirectionalLight& FrameLight() const { return _renderer.Light(); }

    // The no-probe rule: the lowest world y of the renderer's mesh bounds under its world matrix.
    static float LowestPoint(const MeshRenderer& renderer);
    // The mesh a renderer's `mesh` number names; none for a number out of range.
    static std::optional<PrimitiveMesh> MeshKind(int mesh);

private:
    void DrawRenderer(const MeshRenderer& mr);
    void ReportBadMesh(const MeshRenderer& mr);
    void DrawLabel(const WorldText& label);

    Renderer& _renderer;
    GroundProbe _probe;
    Camera _camera;
    glm::vec4 _clear = DEFAULT_CLEAR;
    DirectionalLight _defaultLight;
    std::vector<Handle<MeshRenderer>> _reported; // bad mesh numbers, logged once each
    // What is drawn, in creation order, listed again only when the scene's version moves (the
    // version is unique across scenes, so another scene is always listed afresh).
    std::vector<MeshRenderer*> _meshes;
    std::vector<ParticleSystem*> _particles;
    std::vector<WorldText*> _labels;
    std::vector<SceneLight*> _lights;
    uint64_t _listedAt = 0;
    void ListDrawn(const Scene& scene);
};

} // namespace engine
