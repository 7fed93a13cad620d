#pragma once
// The off-screen target the 3D scene draws into when it is drawn smaller than the window: a
// colour and a depth-stencil buffer of one size, then scaled up to the window with a linear
// filter (Present). At the window's own size the renderer draws straight to the window and no
// target exists. Needs a current context; Release before it goes.
#include <glm/glm.hpp>

namespace engine {

class SceneTarget {
public:
    SceneTarget() = default;
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    // Makes the target `size` (buffers are made again only when the size changes) and binds it
    // for drawing. False, with nothing bound but the window, when the driver cannot make it.
    bool Bind(glm::ivec2 size);
    // Scales the picture up over the whole window (framebuffer 0, `windowSize`), then leaves the
    // window bound for reading and drawing with its viewport.
    void Present(glm::ivec2 windowSize) const;
    void Release();

    bool Exists() const { return _framebuffer != 0; }
    glm::ivec2 Size() const { return _size; }

private:
    unsigned _framebuffer = 0, _colour = 0, _depthStencil = 0;
    glm::ivec2 _size{0};
};

} // namespace engine
