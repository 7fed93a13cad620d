#pragma once
// The GLSL 3.30 core sources of the renderer's programs.
namespace engine::RenderShaders {

extern const char* const MESH_VERTEX; // instanced meshes, lit or unlit
extern const char* const MESH_FRAGMENT;
extern const char* const BLOB_FRAGMENT;   // soft ground disc, on the mesh vertex stage
extern const char* const PARTICLE_VERTEX; // camera-facing quads
extern const char* const PARTICLE_FRAGMENT;
extern const char* const UI_VERTEX; // 2D canvas: rounded rects, images, glyphs
extern const char* const UI_FRAGMENT;

} // namespace engine::RenderShaders
