#pragma once
// Shared set-up of the render tests: the real window and renderer, off-screen (no display needed),
// with SDL's runtime directory pointed at a private temporary folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"

namespace engine::test {

inline void UseOffscreenVideo() {
    static std::string runtimeDir = [] {
        char pattern[] = "/tmp/hh_render_test_XXXXXX";
        const char* dir = mkdtemp(pattern);
        return std::string(dir ? dir : "/tmp");
    }();
    setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

// One window and renderer for a whole suite; each test starts a frame of its own.
class OffscreenGl : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        UseOffscreenVideo();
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
