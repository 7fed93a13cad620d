/*
 * Asks SDL for the current GL context, and rewrites the shader version line in Emscripten builds
 * only.
 */
#include "engine/render/GlContext.h"

#include <SDL2/SDL.h>

namespace engine::GlContext {

bool IsCurrent() { return SDL_GL_GetCurrentContext() != nullptr; }

std::string ForThisContext(std::string_view source) {
#ifdef __EMSCRIPTEN__
    constexpr std::string_view DESKTOP = "#version 330 core";
    // Matches only at the very start, so source with even a space before it comes back unchanged.
    if (source.substr(0, DESKTOP.size()) == DESKTOP) {
        std::string es = "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision mediump sampler2D;";
        es.append(source.substr(DESKTOP.size()));
        return es;
    }
#endif
    return std::string(source);
}

} // namespace engine::GlContext
