#include "engine/render/RenderShaders.h"

#include <string>

namespace engine::RenderShaders {

// Attribute locations match MeshLibrary: 0-2 vertex, 3-6 model, 7-9 normal matrix, 10 colour.
// Lit unless UNLIT is defined. The light is worked out here, once a vertex, not once a pixel:
// the meshes are flat-faced primitives and smooth round ones of many faces, lit by one distant
// light with no highlight, so the colour across a face is what interpolating the corners' gives,
// and a pixel only has to be written (on the software rasteriser the light a pixel cost about a
// third of the frame). Unlit meshes and the blob shadows have one colour an instance: flat, so
// the rasteriser does not interpolate a constant.
const char* const MESH_VERTEX = R"(#version 330 core
#ifdef UNLIT
#define COLOUR_SHADING flat
#else
#define COLOUR_SHADING smooth
uniform vec3 uToLight;
uniform vec3 uLightColour;
uniform vec3 uAmbient;
#endif
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
layout(location = 10) in vec4 iColour;
uniform mat4 uViewProjection;
out vec2 vUv;
COLOUR_SHADING out vec4 vColour;
void main() {
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
    gl_Position = uViewProjection * world;
    vUv = aUv;
#ifdef UNLIT
    vColour = iColour;
#else
    vec3 normal = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
    float diffuse = max(dot(normal, uToLight), 0.0);
    vColour = vec4(iColour.rgb * (uAmbient + uLightColour * diffuse), iColour.a);
#endif
}
)";

// Untextured unless TEXTURED is defined (a texture sample is a large part of a pixel's cost on a
// software rasteriser, and most meshes have none to multiply in); UNLIT as for the vertex stage,
// whose colour, lit or not, arrives here.
const char* const MESH_FRAGMENT = R"(#version 330 core
#ifdef UNLIT
flat in vec4 vColour;
#else
smooth in vec4 vColour;
#endif
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
out vec4 fragColour;
void main() {
#ifdef TEXTURED
    fragColour = vColour * texture(uTexture, vUv);
#else
    fragColour = vColour;
#endif
}
)";

const char* const BLOB_FRAGMENT = R"(#version 330 core
in vec2 vUv;
flat in vec4 vColour;
out vec4 fragColour;
void main() {
    float d = length(vUv * 2.0 - 1.0);
    float a = vColour.a * (1.0 - smoothstep(0.35, 1.0, d));
    if (a <= 0.002) discard;
    fragColour = vec4(vColour.rgb, a);
}
)";

// The instance's translation is the particle's centre and model[0].x its size; the quad is
// spread along the camera's right and up so it always faces the viewer.
const char* const PARTICLE_VERTEX = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 6) in vec4 iModel3;
layout(location = 10) in vec4 iColour;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vUv;
out vec4 vColour;
void main() {
    vec3 world = iModel3.xyz + (uCameraRight * aPosition.x + uCameraUp * aPosition.y) * iModel0.x;
    gl_Position = uViewProjection * vec4(world, 1.0);
    vUv = aUv;
    vColour = iColour;
}
)";

const char* const PARTICLE_FRAGMENT = R"(#version 330 core
in vec2 vUv;
in vec4 vColour;
out vec4 fragColour;
void main() {
    float d = length(vUv * 2.0 - 1.0);
    float a = vColour.a * (1.0 - smoothstep(0.55, 1.0, d));
    if (a <= 0.002) discard;
    fragColour = vec4(vColour.rgb, a);
}
)";

// The canvas: one vertex stage, a fragment stage for each kind of quad (UiBatcher), so a plain
// fill pays for nothing it does not show. A quad has one colour: flat.
const char* const UI_VERTEX = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aShape;
uniform vec2 uViewport;
out vec2 vUv;
flat out vec4 vColour;
out vec2 vLocal;
flat out vec4 vShape;
void main() {
    gl_Position = vec4(aPosition / uViewport * 2.0 - 1.0, 0.0, 1.0);
    vUv = aUv;
    vColour = aColour;
    vLocal = aLocal;
    vShape = aShape;
}
)";

// A rectangle without corners: its colour, and nothing to work out.
const char* const UI_FILL_FRAGMENT = R"(#version 330 core
flat in vec4 vColour;
out vec4 fragColour;
void main() { fragColour = vColour; }
)";

// vShape: half size of the quad, corner radius. The distance to the rounded outline gives the
// corners and a one-pixel soft edge.
const char* const UI_ROUNDED_FRAGMENT = R"(#version 330 core
flat in vec4 vColour;
in vec2 vLocal;
flat in vec4 vShape;
out vec4 fragColour;
void main() {
    float radius = vShape.z;
    vec2 q = abs(vLocal) - vShape.xy + radius;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
    fragColour = vec4(vColour.rgb, vColour.a * clamp(0.5 - d, 0.0, 1.0));
}
)";

const char* const UI_IMAGE_FRAGMENT = R"(#version 330 core
flat in vec4 vColour;
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 fragColour;
void main() { fragColour = vColour * texture(uTexture, vUv); }
)";

// A glyph atlas holds coverage in its red channel.
const char* const UI_GLYPH_FRAGMENT = R"(#version 330 core
flat in vec4 vColour;
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 fragColour;
void main() { fragColour = vec4(vColour.rgb, vColour.a * texture(uTexture, vUv).r); }
)";

std::string WithDefine(std::string_view source, std::string_view name) {
    // Defines go after the version line, which must stay first.
    size_t lineEnd = source.find('\n');
    size_t at = lineEnd == std::string_view::npos ? source.size() : lineEnd + 1;
    std::string out(source.substr(0, at));
    if (lineEnd == std::string_view::npos) out += '\n';
    out.append("#define ").append(name).append("\n").append(source.substr(at));
    return out;
}

} // namespace engine::RenderShaders
