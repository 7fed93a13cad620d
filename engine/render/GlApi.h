#pragma once
// The OpenGL entry points the renderer draws with: desktop GL 3.3 core through libepoxy, or
// WebGL 2 (GL ES 3.0) in the browser. The renderer uses only what both have.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
