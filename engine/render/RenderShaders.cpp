#include "engine/render/RenderShaders.h"

#include <string>

namespace engine::RenderShaders {

// Attribute locations match MeshLibrary: 0-2 vertex, 3-6 model, 7-9 normal matrix, 10 colour.
const char* const MESH_VERTEX = R"(#version 330 core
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
out vec3 vNormal;
out vec2 vUv;
// One colour for the whole instance: flat, so the rasteriser does not interpolate a constant.
flat out vec4 vColour;
void main() {
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
    gl_Position = uViewProjection * world;
    vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
    vUv = aUv;
    vColour = iColour;
}
)";

// Untextured unless TEXTURED is defined, lit unless UNLIT is: a texture sample is a large part of
// a pixel's cost on a software rasteriser, and most meshes have none to multiply in; an unlit
// program interpolates no normal, and a lit one tests no flag (a software rasteriser runs both
// sides of a branch).
const char* const MESH_FRAGMENT = R"(#version 330 core
#ifndef UNLIT
in vec3 vNormal;
uniform vec3 uToLight;
uniform vec3 uLightColour;
uniform vec3 uAmbient;
#endif
flat in vec4 vColour;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
out vec4 fragColour;
void main() {
#ifdef TEXTURED
    vec4 base = vColour * texture(uTexture, vUv);
#else
    vec4 base = vColour;
#endif
    vec3 rgb = base.rgb;
#ifndef UNLIT
    float diffuse = max(dot(normalize(vNormal), uToLight), 0.0);
    rgb *= uAmbient + uLightColour * diffuse;
#endif
    fragColour = vec4(rgb, base.a);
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

const char* const UI_VERTEX = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aShape;
uniform vec2 uViewport;
out vec2 vUv;
out vec4 vColour;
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

// vShape: half size of the quad, corner radius, kind (0 rounded rect, 1 image, 2 glyph). The
// rounded-rect distance gives every kind a one-pixel soft edge; for square quads on whole pixels
// it covers fully, so images and glyphs are not blurred by it.
const char* const UI_FRAGMENT = R"(#version 330 core
in vec2 vUv;
in vec4 vColour;
in vec2 vLocal;
flat in vec4 vShape;
uniform sampler2D uTexture;
out vec4 fragColour;
void main() {
    float radius = vShape.z;
    vec2 q = abs(vLocal) - vShape.xy + radius;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
    float cover = clamp(0.5 - d, 0.0, 1.0);
    vec4 c = vColour;
    // One sample serves both textured kinds: a software rasteriser runs both sides of a branch.
    vec4 texel = texture(uTexture, vUv);
    if (vShape.w > 1.5) c.a *= texel.r;
    else if (vShape.w > 0.5) c *= texel;
    fragColour = vec4(c.rgb, c.a * cover);
}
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
