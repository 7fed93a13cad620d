/*
 * Turns a scene into one frame of Renderer calls. DrawScene settles the camera and light first,
 * since BeginFrame takes the view, then queues meshes with their shadows, particles and labels.
 * They come from lists of raw pointers that ListDrawn refills when the scene's version moves; the
 * lists hold active components, and Enabled is asked again at each draw. Labels are placed with
 * the camera stored at the start of the same call.
 */
#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/render/MeshData.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SceneCamera.h"
#include "engine/render/SceneLight.h"
#include "engine/render/WorldText.h"

namespace engine {
namespace {

// Holds only while Quad is the last enumerator: MeshKind turns away any number from here up.
constexpr int MESH_KINDS = static_cast<int>(PrimitiveMesh::Quad) + 1;

struct Bounds {
    glm::vec3 min, max;
};

// The primitives' local bounds, taken from the very meshes the renderer uploads so the two
// never disagree.
const std::array<Bounds, MESH_KINDS>& PrimitiveBounds() {
    static const std::array<Bounds, MESH_KINDS> bounds = [] {
        // Must follow the order of PrimitiveMesh, because the bounds are looked up by the
        // enumerator's value.
        const MeshData meshes[MESH_KINDS] = {MeshData::Box(),     MeshData::Sphere(), MeshData::Cylinder(),
                                             MeshData::Capsule(), MeshData::Torus(),  MeshData::Plane(),
                                             MeshData::Cone(),    MeshData::Quad()};
        std::array<Bounds, MESH_KINDS> out{};
        for (int i = 0; i < MESH_KINDS; ++i) {
            // Starts inside out, so the first vertex sets both corners.
            Bounds b{glm::vec3(std::numeric_limits<float>::max()), glm::vec3(std::numeric_limits<float>::lowest())};
            for (const MeshVertex& v : meshes[i].vertices) {
                b.min = glm::min(b.min, v.position);
                b.max = glm::max(b.max, v.position);
            }
            out[static_cast<size_t>(i)] = b;
        }
        return out;
    }();
    return bounds;
}

} // namespace

SceneRenderer::SceneRenderer(Renderer& renderer, const DirectionalLight& light)
    : _renderer(renderer), _defaultLight(light) {
    // Gives FrameLight an answer before the first DrawScene.
    _renderer.SetLight(light);
}

// Content names the meshes by MeshRenderer's table, in this order.
static_assert([] {
    for (size_t i = 0; i < std::size(MeshRenderer::MESHES); ++i)
        if (MeshRenderer::MESHES[i].value != static_cast<int>(i)) return false;
    return std::size(MeshRenderer::MESHES) == MESH_KINDS;
}());

// The range check comes before the cast because callers index tables with the result.
std::optional<PrimitiveMesh> SceneRenderer::MeshKind(int mesh) {
    if (mesh < 0 || mesh >= MESH_KINDS) return std::nullopt;
    return static_cast<PrimitiveMesh>(mesh);
}

float SceneRenderer::LowestPoint(const MeshRenderer& mr) {
    glm::mat4 world = mr.GetTransform().LocalToWorld();
    auto kind = MeshKind(mr.mesh);
    // Without a mesh there are no bounds, so the height of the object's origin stands in.
    if (!kind) return world[3].y;
    const Bounds& b = PrimitiveBounds()[static_cast<size_t>(*kind)];
    float lowest = std::numeric_limits<float>::max();
    // Each bit of corner picks max or min on one axis: 5 (binary 101) is max x, min y, max z.
    // Under rotation a box corner can lie below a round mesh's real surface, so the result is at
    // or under the true lowest point.
    for (int corner = 0; corner < 8; ++corner) {
        glm::vec3 local((corner & 1) ? b.max.x : b.min.x, (corner & 2) ? b.max.y : b.min.y,
                        (corner & 4) ? b.max.z : b.min.z);
        lowest = std::min(lowest, (world * glm::vec4(local, 1.0f)).y);
    }
    return lowest;
}

void SceneRenderer::ReportBadMesh(const MeshRenderer& mr) {
    // Drops handles that have gone null, so the list does not grow as renderers come and go.
    std::erase_if(_reported, [](const Handle<MeshRenderer>& h) { return h == nullptr; });
    for (const auto& h : _reported)
        if (h.Get() == &mr) return;
    _reported.emplace_back(const_cast<MeshRenderer*>(&mr));
    Log::Error(DescribeCall(mr, "draw") + " failed: no mesh " + std::to_string(mr.mesh) +
               " (0 box .. 7 quad); it is not drawn");
}

void SceneRenderer::DrawRenderer(const MeshRenderer& mr) {
    auto kind = MeshKind(mr.mesh);
    if (!kind) {
        ReportBadMesh(mr);
        return;
    }
    glm::mat4 world = mr.GetTransform().LocalToWorld();
    // Queued before the probe runs, so a probe that throws costs this object only its shadow.
    _renderer.DrawMesh(_renderer.Primitive(*kind), world, mr.CurrentMaterial());
    if (mr.shadowRadius <= 0.0f) return;
    glm::vec3 position(world[3]);
    std::optional<float> ground = _probe ? _probe(mr, position) : std::optional<float>(LowestPoint(mr));
    if (ground) _renderer.DrawBlobShadow(position, mr.shadowRadius, *ground, SHADOW_OPACITY);
}

void SceneRenderer::DrawScene(const Scene& scene) {
    // Reset each time, so a scene without a camera does not inherit the previous frame's view.
    _camera = Camera{};
    _clear = DEFAULT_CLEAR;
    if (SceneCamera* cam = SceneCamera::MainIn(scene)) {
        _camera = cam->View();
        _clear = cam->clearColor;
    }
    ListDrawn(scene);
    // The newest light that is on: a level's own, made after the scene file's.
    const SceneLight* light = nullptr;
    // The list is in creation order, so walking it backwards finds the newest; a disabled one is
    // passed over for the next older.
    for (auto it = _lights.rbegin(); it != _lights.rend() && !light; ++it)
        if ((*it)->Enabled()) light = *it;
    _renderer.SetLight(light ? light->Light() : _defaultLight);
    _renderer.BeginFrame(_camera, _clear);

    for (MeshRenderer* mr : _meshes) {
        if (!mr->Enabled()) continue;
        // One renderer with a broken material or probe must not blank the rest of the picture.
        Guard(mr, "draw", [&] { DrawRenderer(*mr); });
    }
    for (ParticleSystem* ps : _particles) {
        if (!ps->Enabled() || ps->Particles().empty()) continue;
        _renderer.DrawParticles(ps->Particles());
    }
    for (WorldText* label : _labels)
        if (label->Enabled() && !label->text.empty() && label->color.a > 0.0f) DrawLabel(*label);
}

void SceneRenderer::ListDrawn(const Scene& scene) {
    // The stored pointers are good only while the version stands, so this check must run before
    // any list is walked.
    if (scene.Version() == _listedAt) return;
    _meshes.clear();
    _particles.clear();
    _labels.clear();
    _lights.clear();
    scene.ForEachActive<MeshRenderer>([&](MeshRenderer& mr) { _meshes.push_back(&mr); });
    scene.ForEachActive<ParticleSystem>([&](ParticleSystem& ps) { _particles.push_back(&ps); });
    scene.ForEachActive<WorldText>([&](WorldText& label) { _labels.push_back(&label); });
    scene.ForEachActive<SceneLight>([&](SceneLight& light) { _lights.push_back(&light); });
    _listedAt = scene.Version();
}

void SceneRenderer::DrawLabel(const WorldText& label) {
    glm::vec2 viewport(_renderer.ViewportSize());
    if (viewport.y <= 0.0f) return;
    const Transform& t = label.GetTransform();
    glm::vec3 screen = _camera.WorldToScreenPoint(t.Position(), viewport);
    if (screen.z <= _camera.nearClip) return; // behind the eye
    // The height of one world unit on screen at the label's distance.
    float unitPixels = viewport.y / (2.0f * screen.z * std::tan(glm::radians(_camera.fieldOfView) * 0.5f));
    // For a 1080 pixel high view, 60 degrees and a distance of 10, one unit covers about 93.5
    // pixels; a 48 pixel font at 0.01 units per pixel and scale 1 then comes out about 45 pixels
    // high. The absolute value keeps a mirrored object's size positive.
    float size = label.fontSize * label.unitsPerPixel * std::fabs(t.LossyScale().y) * unitPixels;
    if (size < 1.0f) return;
    FontId font = label.bold ? _renderer.BoldFont() : _renderer.RegularFont();
    // The size changes every frame as a label rises and scales: it is drawn from one of a few
    // baked sizes, the nearest one at or above it (up to the largest).
    float baked = WORLD_TEXT_BAKED_SIZES[std::size(WORLD_TEXT_BAKED_SIZES) - 1];
    // The 0.8 lets an atlas be enlarged up to 1.25 times before the next is taken: size 38 draws
    // from 32 at about 1.19, size 45 from 64 at about 0.7. Above 160 none passes and the largest
    // is stretched.
    for (float b : WORLD_TEXT_BAKED_SIZES)
        if (b >= size * 0.8f) {
            baked = b;
            break;
        }
    // Converts the outline from font pixels to baked ones, so it shrinks and grows with the
    // glyphs: 3 at font size 48 becomes 4 at 64. The floor of 1 avoids dividing by zero.
    float outline = label.outline * baked / std::max(label.fontSize, 1.0f);
    // Tied to the label's alpha so that the rim fades out with the text.
    glm::vec4 rim(0.0f, 0.0f, 0.0f, 0.6f * label.color.a);
    _renderer.DrawTextScaled(font, label.text, baked, size / baked, glm::vec2(screen), label.color, outline, rim);
}

} // namespace engine
