#include "engine/render/GlContext.h"

#include <SDL2/SDL.h>

namespace engine::GlContext {

bool IsCurrent() { return SDL_GL_GetCurrentContext() != nullptr; }

} // namespace engine::GlContext
