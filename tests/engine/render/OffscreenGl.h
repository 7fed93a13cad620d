#pragma once
// Shared set-up of the render tests: the real window and renderer, off-screen (no display needed),
// with SDL's runtime directory pointed at a private temporary folder.
#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"

namespace engine::test {

// One window and renderer for a whole suite; each test starts a frame of its own.
class OffscreenGl : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Window::UseOffscreenSurface();
        window = new Window();
        renderer = new Renderer();
        if (!window->Open() || !renderer->Init()) {
            TearDownTestSuite();
        }
    }
    static void TearDownTestSuite() {
        delete renderer; // GL objects go before the context
        renderer = nullptr;
        delete window;
        window = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(window && renderer) << "no off-screen GL 3.3 context"; }

    static glm::vec2 Size() { return glm::vec2(window->DrawableSize()); }
    static float Aspect() { return Size().x / Size().y; }

    static inline Window* window = nullptr;
    static inline Renderer* renderer = nullptr;
};

} // namespace engine::test
