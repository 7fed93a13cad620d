#include "engine/render/SceneTarget.h"

#include "engine/render/GlApi.h"

#include "engine/render/GlContext.h"

namespace engine {

SceneTarget::~SceneTarget() { Release(); }

bool SceneTarget::Bind(glm::ivec2 size) {
    size = glm::max(size, glm::ivec2(1));
    if (_framebuffer && size != _size) Release();
    if (!_framebuffer) {
        // Renderbuffers, not textures: the picture is only ever copied out by a blit, never
        // sampled, and a blit between two colour buffers of one format is the driver's fastest copy.
        glGenFramebuffers(1, &_framebuffer);
        glGenRenderbuffers(1, &_colour);
        glGenRenderbuffers(1, &_depthStencil);
        glBindRenderbuffer(GL_RENDERBUFFER, _colour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
        glBindRenderbuffer(GL_RENDERBUFFER, _depthStencil);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _colour);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depthStencil);
        _size = size;
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Release();
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    return true;
}

void SceneTarget::Present(glm::ivec2 windowSize) const {
    if (!_framebuffer) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, _size.x, _size.y, 0, 0, windowSize.x, windowSize.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
#ifdef __EMSCRIPTEN__
    // A phone's GPU draws in tiles and would write the scene's depth back to memory for nothing:
    // nothing reads it after the copy, and the next frame clears it.
    const GLenum unneeded[] = {GL_DEPTH_STENCIL_ATTACHMENT};
    glInvalidateFramebuffer(GL_READ_FRAMEBUFFER, 1, unneeded);
#endif
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowSize.x, windowSize.y);
}

void SceneTarget::Release() {
    if (_framebuffer && GlContext::IsCurrent()) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &_framebuffer);
        glDeleteRenderbuffers(1, &_colour);
        glDeleteRenderbuffers(1, &_depthStencil);
    }
    _framebuffer = _colour = _depthStencil = 0;
    _size = glm::ivec2(0);
}

} // namespace engine
