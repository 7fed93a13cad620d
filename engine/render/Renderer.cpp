/*
 * Collects a frame as queues of instances and canvas quads, then has RenderPasses draw them in one
 * go. Init builds the programs, meshes, white texture and fonts, and must succeed before a frame
 * is drawn. BeginFrame empties the queues and fixes the window size, view matrix and scene target;
 * the Draw calls then append to the queues, some of them using that view matrix for depth, and
 * EndFrame draws the result. Texture and font ids are indexes into lists that grow until Shutdown
 * empties them. WarmUp pushes tiny samples through the same queues and passes, so it has to run
 * while the queues hold nothing of the caller's.
 */
#include "engine/render/Renderer.h"

#include <SDL2/SDL.h>
#include "engine/render/GlApi.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/FontLocator.h"
#include "engine/render/GlContext.h"
#include "engine/render/RenderPasses.h"
#include "engine/render/RenderScale.h"
#include "engine/render/RenderShaders.h"

namespace engine {
namespace {

// Lifts shadows a hair off the ground so they do not fight it for depth.
constexpr float BLOB_LIFT = 0.01f;

// Packs a placement and colour into the per-instance floats that the vertex stage reads as
// attributes. With a scale of (2, 1, 1) the inverse transpose scales normals by (0.5, 1, 1), so
// (1, 1, 0) turns into (0.5, 1, 0), still square to the stretched surface; the shader normalises
// it. A model squashed flat has no inverse, so its own linear part stands in rather than a
// division by zero.
MeshInstance MakeInstance(const glm::mat4& model, const glm::vec4& colour) {
    MeshInstance inst;
    std::memcpy(inst.model, glm::value_ptr(model), sizeof inst.model);
    // The upper 3x3 leaves the translation out: moving a mesh must not turn its normals.
    glm::mat3 linear(model);
    // Normals need the inverse transpose so non-uniformly scaled platforms still light right.
    glm::mat3 normal = std::abs(glm::determinant(linear)) > 1e-12f ? glm::transpose(glm::inverse(linear)) : linear;
    std::memcpy(inst.normal, glm::value_ptr(normal), sizeof inst.normal);
    std::memcpy(inst.colour, glm::value_ptr(colour), sizeof inst.colour);
    return inst;
}

struct MeshProgramName {
    const char* name;
    const char* fallback; // what its meshes do when it does not build
};
// Indexed by program variant, so the order has to follow the UNLIT_PROGRAM and TEXTURED_PROGRAM
// bits. The plain program has no fallback text because Init fails without it.
constexpr MeshProgramName MESH_PROGRAM_NAMES[] = {
    {"mesh", ""},
    {"unlit mesh", "unlit meshes draw lit"},
    {"textured mesh", "textured meshes draw in their colour alone"},
    {"unlit textured mesh", "unlit textured meshes draw in their colour alone"},
};

} // namespace

// Looks the locations up once after a build, so drawing needs no search by name. A program built
// with UNLIT declares no light uniforms, so just the first of these names exists in it.
Renderer::MeshUniforms Renderer::MeshUniformsOf(const Shader& s) {
    return {s.Uniform("uViewProjection"), s.Uniform("uToLight"), s.Uniform("uLightColour"), s.Uniform("uAmbient")};
}

Renderer::Renderer() = default;
Renderer::~Renderer() { Shutdown(); }

// Starts from a full Shutdown, so it can be called again to rebuild everything. Any failure on the
// way releases what was already built and returns false, leaving no half-made renderer behind.
bool Renderer::Init() {
    Shutdown();
    if (!GlContext::IsCurrent()) {
        Log::Error("Renderer: no GL context is current; open the window first");
        return false;
    }
    auto fail = [this]() {
        Shutdown();
        return false;
    };

    // The blob shadows are drawn with the unlit vertex stage: one colour a disc, no light.
    bool built = MeshProgramReady(0) &&
                 _blobShader.Build("blob shadow", RenderShaders::WithDefine(RenderShaders::MESH_VERTEX, "UNLIT"),
                                   RenderShaders::BLOB_FRAGMENT) &&
                 _particleShader.Build("particle", RenderShaders::PARTICLE_VERTEX, RenderShaders::PARTICLE_FRAGMENT) &&
                 _ui.Create();
    // The chain above stops at the first program that fails. Mesh program 0 is among those
    // required because MeshProgramFor falls back to it unchecked.
    if (!built) return fail();
    _blobUniforms = MeshUniformsOf(_blobShader);
    _particleViewProjection = _particleShader.Uniform("uViewProjection");
    _particleRight = _particleShader.Uniform("uCameraRight");
    _particleUp = _particleShader.Uniform("uCameraUp");
    glUseProgram(0);

    _meshes.Create();
    _primitives = {
        _meshes.Add(MeshData::Box()),     _meshes.Add(MeshData::Sphere()), _meshes.Add(MeshData::Cylinder()),
        _meshes.Add(MeshData::Capsule()), _meshes.Add(MeshData::Torus()),  _meshes.Add(MeshData::Plane()),
        _meshes.Add(MeshData::Cone()),    _meshes.Add(MeshData::Quad()),
    };
    glGenBuffers(1, &_instanceBuffer);

    // Texture 0 is a white texel: untextured materials and rects sample it and multiply by one.
    const uint8_t white[4] = {255, 255, 255, 255};
    // Shutdown emptied the list, so this texture takes index 0 and the first one loaded afterwards
    // gets id 1.
    _textures.emplace_back();
    _textures.back().Create(1, 1, TextureFormat::Rgba8, white, false);

    const std::string regular = FontLocator::Find(FontWeight::Regular);
    const std::string bold = FontLocator::Find(FontWeight::Bold);
    // Both weights are required: a font that is not found here, or does not load below, fails Init
    // as a whole.
    if (regular.empty() || bold.empty()) return fail();
    _regularFont = LoadFont(regular);
    _boldFont = LoadFont(bold);
    if (_regularFont == NO_FONT || _boldFont == NO_FONT) return fail();
    // As images are loaded (smooth, sides of a power of two) and glyph atlases made (one channel,
    // sharp, a power of two wide but cut to the rows used): the software rasteriser compiles a
    // texture's sampling afresh for each of these.
    const uint8_t texels[8] = {255, 255, 255, 255, 255, 255, 255, 255};
    if (!_warmImage.Create(1, 1, TextureFormat::Rgba8, texels, true) ||
        !_warmGlyphs.Create(2, 3, TextureFormat::R8, texels, false))
        return fail();
    _ready = true;

    // The window warmed up before its first visible frame, then cleared of the specks.
    BeginFrame(Camera(), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    WarmUp(true);
    // This frame never goes through EndFrame, so the flag BeginFrame set is taken back by hand;
    // otherwise a stray EndFrame would draw.
    _inFrame = false;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // Waits until the warm-up work is done, so that its cost falls inside Init and not on the
    // first visible frame.
    glFinish();
    return true;
}

// Puts the renderer back to its state before Init and may be called repeatedly. Texture, mesh and
// font ids handed out earlier mean nothing afterwards. The chosen scene scale is kept, so a later
// Init starts with it.
void Renderer::Shutdown() {
    _ready = false;
    _inFrame = false;
    _fonts.clear(); // their atlases are textures
    _regularFont = _boldFont = NO_FONT;
    _textures.clear();
    _warmImage.Release();
    _warmGlyphs.Release();
    _ui.Release();
    for (MeshProgram& p : _meshPrograms) {
        p.shader.Release();
        // Forgetting the failure lets the next Init, perhaps on another context, try this variant
        // again.
        p.failed = false;
    }
    _blobShader.Release();
    _particleShader.Release();
    _meshes.Release();
    _meshes.Clear();
    _sceneTarget.Release();
    _sceneTargetFailed = false;
    _sceneInTarget = false;
    _sceneTargetWarm = false;
    _primitives.clear();
    // Deleting needs a current context. Without one the name is simply dropped, as the buffer goes
    // with the context that owned it.
    if (_instanceBuffer && GlContext::IsCurrent()) glDeleteBuffers(1, &_instanceBuffer);
    _instanceBuffer = 0;
    _instanceCapacity = 0;
}

// The id is the position in the list, and nothing is removed before Shutdown, so ids stay valid as
// more textures are added. A failed load leaves the list as it was and returns NO_TEXTURE.
TextureId Renderer::LoadTexture(const std::string& pngPath) {
    Texture t;
    if (!t.LoadPng(pngPath)) return NO_TEXTURE;
    _textures.push_back(std::move(t));
    return static_cast<TextureId>(_textures.size() - 1);
}

TextureId Renderer::CreateTexture(int width, int height, const uint8_t* rgbaTopDown, bool smooth) {
    Texture t;
    if (!t.Create(width, height, TextureFormat::Rgba8, rgbaTopDown, smooth)) return NO_TEXTURE;
    _textures.push_back(std::move(t));
    return static_cast<TextureId>(_textures.size() - 1);
}

// An unknown id gives a size of zero here, whereas GlTexture throws for it.
glm::ivec2 Renderer::TextureSize(TextureId id) const {
    return id < _textures.size() ? _textures[id].Size() : glm::ivec2(0);
}

unsigned Renderer::GlTexture(TextureId id) const {
    if (id >= _textures.size()) throw std::out_of_range("Renderer: no texture " + std::to_string(id));
    return _textures[id].Id();
}

// Builds a mesh program on its first use and remembers the outcome either way. A variant that
// failed is not tried again until Shutdown, or each mesh asking for it would compile and log once
// more.
bool Renderer::MeshProgramReady(int variant) {
    MeshProgram& p = _meshPrograms[variant];
    if (p.shader.IsValid()) return true;
    if (p.failed) return false;
    std::string vertex = RenderShaders::MESH_VERTEX;
    std::string fragment = RenderShaders::MESH_FRAGMENT;
    if (variant & TEXTURED_PROGRAM) fragment = RenderShaders::WithDefine(fragment, "TEXTURED");
    if (variant & UNLIT_PROGRAM) {
        vertex = RenderShaders::WithDefine(vertex, "UNLIT");
        fragment = RenderShaders::WithDefine(fragment, "UNLIT");
    }
    // Setting the sampler below puts this program in use, so the caller's program is noted first
    // and restored after a successful build.
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    if (!p.shader.Build(MESH_PROGRAM_NAMES[variant].name, vertex, fragment)) {
        if (variant != 0) Log::Error(std::string("Renderer: ") + MESH_PROGRAM_NAMES[variant].fallback);
        p.failed = true;
        return false;
    }
    p.uniforms = MeshUniformsOf(p.shader);
    if (variant & TEXTURED_PROGRAM) {
        p.shader.Use();
        // A uniform is set on the program in use, hence Use() just before. The value stays with
        // the program, so texture unit 0 needs setting once per build.
        glUniform1i(p.shader.Uniform("uTexture"), 0);
    }
    glUseProgram(static_cast<GLuint>(current));
    return true;
}

// Picks the closest program that builds, giving up the texture first and then the unlit look. For
// an unlit textured mesh it tries both bits, then unlit alone, then returns 0, the lit plain
// program. The texture is passed by reference because it is reset to NO_TEXTURE when its program
// is missing; the caller then sorts and batches the mesh as untextured.
int Renderer::MeshProgramFor(TextureId& texture, bool unlit) {
    int variant = unlit ? UNLIT_PROGRAM : 0;
    if (texture != NO_TEXTURE) {
        if (MeshProgramReady(variant | TEXTURED_PROGRAM)) return variant | TEXTURED_PROGRAM;
        texture = NO_TEXTURE;
    }
    return variant == 0 || MeshProgramReady(variant) ? variant : 0;
}

// Each font lives in its own allocation, so a pointer from GetFont survives the list growing and
// lasts until Shutdown.
FontId Renderer::LoadFont(const std::string& ttfPath) {
    auto font = std::make_unique<Font>();
    if (!font->Load(ttfPath)) return NO_FONT;
    _fonts.push_back(std::move(font));
    return static_cast<FontId>(_fonts.size() - 1);
}

// Gives null for an unknown id, unlike the text calls, which throw.
const Font* Renderer::GetFont(FontId id) const { return id < _fonts.size() ? _fonts[id].get() : nullptr; }

// Clearing the vectors keeps their memory, so later frames of similar size queue without
// allocating. The counts being built for the stats start again with the queues.
void Renderer::ClearQueues() {
    _opaque.clear();
    _seeThrough.clear();
    _blobs.clear();
    _particleInstances.clear();
    _particleBatches.clear();
    _ui.Clear();
    _building = {};
}

// Has to come before the frame's Draw calls: it drops whatever is queued, and DrawMesh and
// DrawParticles measure depth with the view matrix set here.
void Renderer::BeginFrame(const Camera& camera, const glm::vec4& clearColour) {
    _inFrame = true;
    _camera = camera;
    ClearQueues();

    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (window) {
        // The drawable size is in pixels, which on a high-density display can exceed the window's
        // size in screen units.
        SDL_GL_GetDrawableSize(window, &_viewport.x, &_viewport.y);
    } else {
        // With no SDL window current, the viewport already set in GL stands in for the window's
        // size.
        GLint vp[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, vp);
        _viewport = glm::ivec2(vp[2], vp[3]);
    }
    // A minimised window can report zero, which would divide by zero in the aspect below.
    _viewport = glm::max(_viewport, glm::ivec2(1));
    // The window's shape, not the scene target's: its rounded sides must not stretch the picture
    // against the canvas drawn over it.
    float aspect = static_cast<float>(_viewport.x) / _viewport.y;
    _view = camera.ViewMatrix();
    _viewProjection = camera.ProjectionMatrix(aspect) * _view;

    BindSceneTarget();
    // Done once per Shutdown, on the first frame that draws to the scene target. The flag is set
    // first, and the target is bound again afterwards because the warm-up runs all the passes, the
    // last of which draw at the window's size.
    if (_sceneInTarget && !_sceneTargetWarm) {
        _sceneTargetWarm = true;
        WarmUp(false);
        BindSceneTarget();
    }
    // Clearing depth obeys the depth mask, so a mask left off by an earlier pass would keep the
    // old depths.
    glDepthMask(GL_TRUE);
    glClearColor(clearColour.r, clearColour.g, clearColour.b, clearColour.a);
    // Depth and stencil share one buffer: cleared together they are one plain fill, where depth
    // alone has to keep the stencil bits of every pixel (on the software rasteriser about a
    // third of an empty frame). Nothing draws with the stencil, so its value does not matter.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// Chooses where the scene goes and how large it is. If the off-screen target cannot be bound, the
// scene falls back to the window's size and no further attempt is made until Shutdown, so the
// error is logged once and not each frame.
void Renderer::BindSceneTarget() {
    _sceneSize = _viewport;
    _sceneInTarget = false;
    if (_sceneScale < 1.0f && !_sceneTargetFailed) {
        // Each side is rounded by itself: 1366x768 at 0.5625 is 768.375x432 and becomes 768x432.
        // The lower limit of 1 keeps a tiny window from giving an empty target.
        glm::ivec2 scaled = glm::max(glm::ivec2(glm::round(glm::vec2(_viewport) * _sceneScale)), glm::ivec2(1));
        if (_sceneTarget.Bind(scaled)) {
            _sceneSize = scaled;
            _sceneInTarget = true;
        } else {
            _sceneTargetFailed = true;
            Log::Error("Renderer: no off-screen target for the scaled scene; drawing it at the window's size");
        }
    } else if (_sceneTarget.Exists()) {
        _sceneTarget.Release(); // at full size the scene goes straight to the window
    }
    glViewport(0, 0, _sceneSize.x, _sceneSize.y);
}

// Draws one sample of each kind through the real passes, so that the driver does its first-use
// work now and not in the middle of play. It uses the current camera, and it empties the queues
// and zeroes the stats when done.
void Renderer::WarmUp(bool withCanvas) {
    // Specks a hundredth of a unit across, just ahead of the camera: a pixel or so each.
    const glm::vec3 at = _camera.position + _camera.Forward() * 2.0f;
    const glm::mat4 speck = glm::scale(glm::translate(glm::mat4(1.0f), at), glm::vec3(0.01f));
    const MeshId box = Primitive(PrimitiveMesh::Box);
    for (int variant = 0; variant < MESH_PROGRAMS; ++variant) {
        if (!_meshPrograms[variant].shader.IsValid()) continue; // built on first use, warmed then
        for (float alpha : {1.0f, 0.5f}) {
            QueuedMesh q{};
            q.program = variant;
            q.mesh = box;
            q.texture = NO_TEXTURE;
            q.key = box;
            q.instance = MakeInstance(speck, glm::vec4(1.0f, 1.0f, 1.0f, alpha));
            (alpha < 1.0f ? _seeThrough : _opaque).push_back(q);
        }
    }
    // The ground is put 0.01 under the point, so the test for being above ground passes and
    // BLOB_LIFT brings the disc back up to the point's height.
    DrawBlobShadow(at, 0.01f, at.y - 0.01f);
    const Particle particle{at, 0.01f, glm::vec4(1.0f)};
    DrawParticles(std::span(&particle, 1), false);
    DrawParticles(std::span(&particle, 1), true);
    if (withCanvas) {
        const PixelRect pixel{0, 0, 2, 2};
        // Corner radius 0 and then 1, since plain fills and rounded rectangles have separate
        // fragment stages.
        _ui.AddQuad(pixel, glm::vec4(1.0f), 0.0f, UiBatcher::Kind::Rect, 0);
        _ui.AddQuad(pixel, glm::vec4(1.0f), 1.0f, UiBatcher::Kind::Rect, 0);
        _ui.AddQuad(pixel, glm::vec4(1.0f), 0.0f, UiBatcher::Kind::Image, _warmImage.Id());
        _ui.AddQuad(pixel, glm::vec4(1.0f), 0.0f, UiBatcher::Kind::Glyph, _warmGlyphs.Id());
    }
    const bool wasInFrame = _inFrame;
    RenderPasses(*this).Draw();
    ClearQueues();
    _stats = {};
    _inFrame = wasInFrame;
}

// Takes effect at the next BeginFrame, which sizes the target from it. A scale of 0.1 becomes
// MIN_SCALE; NaN and infinity mean full size.
void Renderer::SetSceneScale(float scale) {
    _sceneScale = std::isfinite(scale) ? std::clamp(scale, RenderScale::MIN_SCALE, RenderScale::MAX_SCALE) : 1.0f;
}

// Both ids are checked before anything is queued, so a throw leaves the frame unchanged. Alpha
// decides the queue: zero or less is dropped, below one is see-through, and the rest is solid.
void Renderer::DrawMesh(MeshId mesh, const glm::mat4& model, const Material& material) {
    if (!_meshes.Contains(mesh)) throw std::out_of_range("Renderer: no mesh " + std::to_string(mesh));
    if (material.texture >= _textures.size()) {
        throw std::out_of_range("Renderer: no texture " + std::to_string(material.texture));
    }
    if (material.baseColour.a <= 0.0f) return;
    TextureId texture = material.texture;
    QueuedMesh q;
    // Must come before the key is made, as it may take the texture away.
    q.program = MeshProgramFor(texture, material.unlit);
    // Texture in the high 32 bits and mesh in the low ones, so ordering by key groups by texture
    // first and by mesh within it. Texture 2 with mesh 5 gives 0x200000005.
    q.key = (static_cast<uint64_t>(texture) << 32) | mesh;
    q.mesh = mesh;
    q.texture = texture;
    // A broken placement must not reach the sort as NaN: the see-through order would then be no
    // order at all.
    const float depth = (_view * model[3]).z;
    // Depth is taken at the mesh's origin, the model's fourth column, so a large see-through mesh
    // is ordered by that one point.
    q.depth = std::isfinite(depth) ? depth : 0.0f;
    q.instance = MakeInstance(model, material.baseColour);
    (material.baseColour.a < 1.0f ? _seeThrough : _opaque).push_back(q);
}

void Renderer::DrawBlobShadow(const glm::vec3& worldPos, float radius, float groundY, float opacity) {
    // Something below the ground casts no disc on it. Above it, the height changes neither the
    // size nor the darkness; callers vary radius and opacity themselves.
    if (worldPos.y < groundY || radius <= 0.0f || opacity <= 0.0f) return;
    // The particle quad (xy, facing -z) turned to lie flat, facing up, scaled to the disc.
    float d = radius * 2.0f;
    // Local x goes to world x and local y to world z, both times the diameter, while local z goes
    // to -y, which turns the quad's facing of -z into +y. A radius of 0.5 gives a disc one unit
    // across.
    glm::mat4 model(glm::vec4(d, 0, 0, 0), glm::vec4(0, 0, d, 0), glm::vec4(0, -1, 0, 0),
                    glm::vec4(worldPos.x, groundY + BLOB_LIFT, worldPos.z, 1));
    _blobs.push_back(MakeInstance(model, glm::vec4(0, 0, 0, std::min(opacity, 1.0f))));
}

// Fills the instance in the layout the particle vertex stage reads: size in the first float and
// centre in the fourth column. The rest of the model is no real transform, and the normals stay
// zero because that stage does not read them.
void Renderer::DrawParticles(std::span<const Particle> particles, bool additive) {
    if (particles.empty()) return;
    // The batch is kept as an index and a count, not a pointer, because the vector may move as it
    // grows. With 10 particles queued, a call with 5 more records first 10, count 5.
    size_t first = _particleInstances.size();
    for (const Particle& p : particles) {
        MeshInstance inst{};
        inst.model[0] = p.size;
        inst.model[12] = p.position.x;
        inst.model[13] = p.position.y;
        inst.model[14] = p.position.z;
        inst.model[15] = 1.0f;
        std::memcpy(inst.colour, glm::value_ptr(p.colour), sizeof inst.colour);
        _particleInstances.push_back(inst);
    }
    if (!additive) {
        // See-through blending needs far ones first.
        auto depthOf = [this](const MeshInstance& m) {
            return (_view * glm::vec4(m.model[12], m.model[13], m.model[14], 1.0f)).z;
        };
        // Sorts this call's particles alone; earlier batches keep their places. Additive ones skip
        // it because a sum comes out the same in any order.
        std::sort(_particleInstances.begin() + first, _particleInstances.end(),
                  [&](const MeshInstance& a, const MeshInstance& b) { return depthOf(a) > depthOf(b); });
    }
    _particleBatches.push_back({first, particles.size(), additive});
}

void Renderer::DrawRect(const PixelRect& rect, const glm::vec4& colour, float cornerRadius) {
    _ui.AddQuad(rect, colour, cornerRadius, UiBatcher::Kind::Rect, 0);
    ++_building.uiQuads;
}

// GlTexture throws on an unknown id before a quad is added or counted.
void Renderer::DrawImage(TextureId texture, const PixelRect& rect, const glm::vec4& tint) {
    _ui.AddQuad(rect, tint, 0.0f, UiBatcher::Kind::Image, GlTexture(texture));
    ++_building.uiQuads;
}

// Lays the text out at its final pixel position and size, hence no offset and a scale of 1 when
// queued. The glyph list is a shared scratch buffer, cleared before each layout; without an atlas
// there is nothing to draw.
void Renderer::DrawText(FontId font, std::string_view utf8, float pixelSize, const PixelRect& rect, HorizontalAlign h,
                        VerticalAlign v, const glm::vec4& colour, bool wrap, float outlineWidth,
                        const glm::vec4& outlineColour) {
    if (font >= _fonts.size()) throw std::out_of_range("Renderer: no font " + std::to_string(font));
    _glyphs.clear();
    const Texture* atlas = _fonts[font]->Layout(utf8, pixelSize, rect, h, v, wrap, _glyphs);
    if (!atlas) return;
    QueueGlyphs(*atlas, glm::vec2(0.0f), 1.0f, colour, outlineWidth, outlineColour);
}

// Lays the text out at one baked size round the origin, then scales and moves the finished quads.
// A label whose size is animated can so keep using the same glyph size.
void Renderer::DrawTextScaled(FontId font, std::string_view utf8, float bakedSize, float scale, glm::vec2 centre,
                              const glm::vec4& colour, float outlineWidth, const glm::vec4& outlineColour) {
    if (font >= _fonts.size()) throw std::out_of_range("Renderer: no font " + std::to_string(font));
    glm::vec2 extent = _fonts[font]->Measure(utf8, bakedSize);
    // Centred on (0, 0) with one baked size to spare on each side. Text 100 wide at size 32 gets x
    // from -82 and a width of 164, so it ends at +82.
    PixelRect around{-extent.x * 0.5f - bakedSize, -extent.y * 0.5f, extent.x + 2.0f * bakedSize, extent.y};
    _glyphs.clear();
    const Texture* atlas =
        _fonts[font]->Layout(utf8, bakedSize, around, HorizontalAlign::Center, VerticalAlign::Middle, false, _glyphs);
    if (!atlas) return;
    QueueGlyphs(*atlas, centre, scale, colour, outlineWidth, outlineColour);
}

void Renderer::QueueGlyphs(const Texture& atlas, glm::vec2 origin, float scale, const glm::vec4& colour,
                           float outlineWidth, const glm::vec4& outlineColour) {
    auto add = [&](glm::vec2 offset, const glm::vec4& c) {
        for (const GlyphQuad& g : _glyphs) {
            // The offset is added before scaling, so an outline grows with its label. A glyph at x
            // 10 with offset 2, scale 1.5 and origin 100 lands at 118.
            glm::vec2 min = origin + (g.min + offset) * scale;
            glm::vec2 size = (g.max - g.min) * scale;
            _ui.AddQuad(PixelRect{min.x, min.y, size.x, size.y}, c, 0.0f, UiBatcher::Kind::Glyph, atlas.Id(), g.uvMin,
                        g.uvMax);
        }
        _building.uiQuads += static_cast<int>(_glyphs.size());
    };
    if (outlineWidth > 0.0f && outlineColour.a > 0.0f) {
        // The glyphs stamped round a circle under the label; a second, inner ring closes the
        // gaps between the stamps of a wide outline.
        int rings = outlineWidth > 2.5f ? 2 : 1;
        // A width of 3 gives 12 stamps at radius 3 and 8 at radius 1.5, so with the label each
        // glyph costs 21 quads. A width of 2 has one ring and costs 13.
        for (int ring = rings; ring >= 1; --ring) {
            float radius = outlineWidth * static_cast<float>(ring) / static_cast<float>(rings);
            int stamps = ring == rings ? 12 : 8;
            for (int i = 0; i < stamps; ++i) {
                float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(stamps);
                add(radius * glm::vec2(std::cos(a), std::sin(a)), outlineColour);
            }
        }
    }
    // Queued last so that the label lies over its outline.
    add(glm::vec2(0.0f), colour);
}

glm::vec2 Renderer::MeasureText(FontId font, std::string_view utf8, float pixelSize, float maxWidth) const {
    if (font >= _fonts.size()) throw std::out_of_range("Renderer: no font " + std::to_string(font));
    return _fonts[font]->Measure(utf8, pixelSize, maxWidth);
}

// Does nothing without a matching BeginFrame or after a failed Init, so a second call in a row
// draws nothing.
void Renderer::EndFrame() {
    if (!_inFrame || !_ready) return;
    _inFrame = false;
    RenderPasses(*this).Draw();
    // Queued glyph quads refer to atlases by their GL names, so atlases replaced during the frame
    // may go only after the drawing above.
    for (auto& font : _fonts) font->ReleaseRetiredAtlases();
}

} // namespace engine
