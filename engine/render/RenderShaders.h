#pragma once
// The GLSL 3.30 core sources of the renderer's programs.
#include <string>
#include <string_view>

namespace engine::RenderShaders {

extern const char* const MESH_VERTEX;     // instanced meshes, lit a vertex unless UNLIT
extern const char* const MESH_FRAGMENT;   // the vertices' colour; TEXTURED multiplies the texture in
extern const char* const BLOB_FRAGMENT;   // soft ground disc, on the mesh vertex stage
extern const char* const PARTICLE_VERTEX; // camera-facing quads
extern const char* const PARTICLE_FRAGMENT;
extern const char* const UI_VERTEX; // 2D canvas, one stage for every kind of quad
extern const char* const UI_FILL_FRAGMENT;
extern const char* const UI_ROUNDED_FRAGMENT;
extern const char* const UI_IMAGE_FRAGMENT;
extern const char* const UI_GLYPH_FRAGMENT;

// The source with `#define NAME` added after its version line.
std::string WithDefine(std::string_view source, std::string_view name);

} // namespace engine::RenderShaders
