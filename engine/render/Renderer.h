#pragma once
// Draws a frame: lit meshes from the mesh library, blob shadows, particles, then the 2D canvas on
// top. Calls between BeginFrame and EndFrame only queue work; EndFrame (RenderPasses) sorts the
// meshes by texture and mesh and draws each run as one instanced call. It does not swap: capture a
// Screenshot first if wanted, then Window::SwapBuffers.
//
// Init after the window's context is current; Shutdown (or destroy) before the window closes.
// 2D coordinates are drawable pixels from the bottom-left.
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/Particle.h"
#include "engine/render/PixelRect.h"
#include "engine/render/SceneTarget.h"
#include "engine/render/Shader.h"
#include "engine/render/TextAlign.h"
#include "engine/render/Texture.h"
#include "engine/render/UiBatcher.h"

namespace engine {

enum class PrimitiveMesh { Box, Sphere, Cylinder, Capsule, Torus, Plane, Cone, Quad };

using FontId = uint32_t;
constexpr FontId NO_FONT = std::numeric_limits<FontId>::max();

struct RenderStats {
    int drawCalls = 0;
    int meshInstances = 0;
    int blobShadows = 0;
    int particles = 0;
    int uiQuads = 0;
};

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Builds shaders, uploads the primitives and loads the two UI fonts. False (with the error
    // already logged) if any of it fails.
    bool Init();
    void Shutdown();
    bool IsReady() const { return _ready; }

    MeshId Primitive(PrimitiveMesh kind) const { return _primitives[static_cast<int>(kind)]; }
    MeshId AddMesh(const MeshData& mesh) { return _meshes.Add(mesh); }

    TextureId LoadTexture(const std::string& pngPath); // NO_TEXTURE on failure
    TextureId CreateTexture(int width, int height, const uint8_t* rgbaTopDown, bool smooth = true);
    glm::ivec2 TextureSize(TextureId id) const;

    FontId LoadFont(const std::string& ttfPath); // NO_FONT on failure
    FontId RegularFont() const { return _regularFont; }
    FontId BoldFont() const { return _boldFont; }
    const Font* GetFont(FontId id) const;

    void SetLight(const DirectionalLight& light) { _light = light; }
    const DirectionalLight& Light() const { return _light; }

    // The 3D scene's size as a fraction of the window's pixels per side (RenderScale::MIN_SCALE
    // up to 1), from the next frame on. Under 1 the scene is drawn into an off-screen target and
    // scaled up to the window; the canvas is drawn over it at the window's own size either way.
    void SetSceneScale(float scale);
    float SceneScale() const { return _sceneScale; }

    // Starts a frame over the whole drawable of the current window, clearing to clearColour.
    void BeginFrame(const Camera& camera, const glm::vec4& clearColour);
    void DrawMesh(MeshId mesh, const glm::mat4& model, const Material& material);
    // A soft dark disc on the plane y = groundY under worldPos; nothing if the point is below it.
    void DrawBlobShadow(const glm::vec3& worldPos, float radius, float groundY, float opacity = 0.45f);
    void DrawParticles(std::span<const Particle> particles, bool additive = false);

    void DrawRect(const PixelRect& rect, const glm::vec4& colour, float cornerRadius = 0.0f);
    void DrawImage(TextureId texture, const PixelRect& rect, const glm::vec4& tint = glm::vec4(1.0f));
    // An outline of outlineWidth pixels (0 for none) in outlineColour is drawn under the glyphs,
    // so the label reads over any background.
    void DrawText(FontId font, std::string_view utf8, float pixelSize, const PixelRect& rect, HorizontalAlign h,
                  VerticalAlign v, const glm::vec4& colour, bool wrap = false, float outlineWidth = 0.0f,
                  const glm::vec4& outlineColour = glm::vec4(0.0f));
    glm::vec2 MeasureText(FontId font, std::string_view utf8, float pixelSize,
                          float maxWidth = std::numeric_limits<float>::infinity()) const;
    // One line laid out at bakedSize (the atlas it is drawn from) and drawn `scale` times as large,
    // centred on a point: text whose size changes every frame (world labels) reuses a few atlases
    // instead of baking one per size. The outline width is in baked pixels.
    void DrawTextScaled(FontId font, std::string_view utf8, float bakedSize, float scale, glm::vec2 centre,
                        const glm::vec4& colour, float outlineWidth = 0.0f,
                        const glm::vec4& outlineColour = glm::vec4(0.0f));

    void EndFrame();

private:
    // Draws one speck of every program in every state it is drawn in, with the programs built so
    // far, into what is bound: a software rasteriser compiles the code of each program and state
    // the first time it is drawn, a stutter of tens of milliseconds if that is a visible frame.
    // Init warms the window up; BeginFrame the scene target, the first time the scene goes there.
    void WarmUp(bool withCanvas);
    void ClearQueues();
    // Binds where this frame's scene draws (the target when scaled, else the window) and sets
    // the viewport over it.
    void BindSceneTarget();
    // The glyphs of the last layout, placed at origin + position x scale, outline first.
    void QueueGlyphs(const Texture& atlas, glm::vec2 origin, float scale, const glm::vec4& colour, float outlineWidth,
                     const glm::vec4& outlineColour);

public:
    glm::ivec2 ViewportSize() const { return _viewport; } // the window's drawable: the canvas's pixels
    glm::ivec2 SceneSize() const { return _sceneSize; }   // the 3D scene's pixels this frame
    const Camera& FrameCamera() const { return _camera; }
    const RenderStats& Stats() const { return _stats; } // of the last finished frame

private:
    friend class RenderPasses;
    struct QueuedMesh {
        uint64_t key; // texture, then mesh: the batching order
        MeshId mesh;
        TextureId texture;
        int program; // the mesh program variant it draws with (MeshProgram)
        float depth; // view z, for sorting see-through ones back to front
        MeshInstance instance;
    };
    struct ParticleBatch {
        size_t first, count;
        bool additive;
    };

    unsigned GlTexture(TextureId id) const;

    // The mesh program comes in four variants, textured or not and lit or not, indexed by these
    // bits. The plain lit one is built by Init; each other the first time a mesh needs it, since
    // most games draw neither textured nor unlit meshes.
    static constexpr int UNLIT_PROGRAM = 1, TEXTURED_PROGRAM = 2, MESH_PROGRAMS = 4;
    struct MeshUniforms {
        int viewProjection, toLight, lightColour, ambient;
    };
    struct MeshProgram {
        Shader shader;
        MeshUniforms uniforms{};
        bool failed = false;
    };
    static MeshUniforms MeshUniformsOf(const Shader& shader);
    // False (logged once) if the variant does not build: its meshes then draw without the
    // texture, or lit.
    bool MeshProgramReady(int variant);
    int MeshProgramFor(TextureId& texture, bool unlit);

    bool _ready = false;
    MeshLibrary _meshes;
    std::vector<MeshId> _primitives;
    std::vector<Texture> _textures; // index = TextureId; slot 0 is the white texel
    std::vector<std::unique_ptr<Font>> _fonts;
    FontId _regularFont = NO_FONT, _boldFont = NO_FONT;
    MeshProgram _meshPrograms[MESH_PROGRAMS];
    Shader _blobShader, _particleShader;
    MeshUniforms _blobUniforms{};
    int _particleViewProjection = -1, _particleRight = -1, _particleUp = -1;
    unsigned _instanceBuffer = 0;
    size_t _instanceCapacity = 0;
    UiBatcher _ui;
    std::vector<GlyphQuad> _glyphs;

    DirectionalLight _light;
    Camera _camera;
    glm::mat4 _view{1.0f}, _viewProjection{1.0f};
    glm::ivec2 _viewport{0};
    float _sceneScale = 1.0f;
    glm::ivec2 _sceneSize{0};
    SceneTarget _sceneTarget;
    bool _sceneInTarget = false;     // this frame's scene is drawn into the target
    bool _sceneTargetFailed = false; // logged once; the scene then draws at the window's size
    bool _sceneTargetWarm = false;
    Texture _warmImage, _warmGlyphs; // one texel each, of the formats images and glyph atlases have
    bool _inFrame = false;
    std::vector<QueuedMesh> _opaque, _seeThrough;
    std::vector<QueuedMesh> _sorted; // the passes' sort, kept for its storage
    std::vector<uint32_t> _sortOrder;
    std::vector<MeshInstance> _blobs, _particleInstances, _scratch;
    std::vector<ParticleBatch> _particleBatches;
    RenderStats _stats, _building;
};

} // namespace engine
