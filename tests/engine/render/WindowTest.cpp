// The window and its GL 3.3 core context, off-screen.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "OffscreenGl.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

TEST(WindowTest, OpensPortraitWithACurrentCoreContext) {
    Window::UseOffscreenSurface();
    LogCapture logs;
    Window window;
    ASSERT_TRUE(window.Open());
    EXPECT_TRUE(window.IsOpen());
    EXPECT_GE(epoxy_gl_version(), 33);
    GLint profile = 0;
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    EXPECT_TRUE(profile & GL_CONTEXT_CORE_PROFILE_BIT);
    EXPECT_EQ(window.WindowSize(), glm::ivec2(540, 960));
    EXPECT_EQ(window.DrawableSize(), glm::ivec2(540, 960));
    EXPECT_TRUE(logs.Errors().empty());

    // A resize shows in the drawable size, which is what the renderer follows.
    SDL_SetWindowSize(window.Handle(), 300, 400);
    EXPECT_EQ(window.DrawableSize(), glm::ivec2(300, 400));

    window.ToggleFullscreen();
    EXPECT_TRUE(window.IsFullscreen());
    window.ToggleFullscreen();
    EXPECT_FALSE(window.IsFullscreen());

    window.Close();
    EXPECT_FALSE(window.IsOpen());
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
}

TEST(WindowTest, PollEventsHandsOverRawEventsAndNotesQuit) {
    Window::UseOffscreenSurface();
    Window window;
    ASSERT_TRUE(window.Open());
    window.PollEvents(nullptr); // whatever the driver queued at start-up

    SDL_Event user{};
    user.type = SDL_USEREVENT;
    user.user.code = 42;
    SDL_PushEvent(&user);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);

    std::vector<Uint32> types;
    int code = 0;
    int n = window.PollEvents([&](const SDL_Event& e) {
        types.push_back(e.type);
        if (e.type == SDL_USEREVENT) code = e.user.code;
    });
    EXPECT_EQ(n, static_cast<int>(types.size()));
    EXPECT_EQ(types, (std::vector<Uint32>{SDL_USEREVENT, SDL_QUIT}));
    EXPECT_EQ(code, 42);
    EXPECT_TRUE(window.QuitRequested());
}

TEST(WindowTest, RendererNeedsTheContextAndOutlivingItMakesNoGlCalls) {
    Window::UseOffscreenSurface();
    Log::SetConsoleEnabled(false);
    LogCapture logs;
    {
        Renderer early;
        EXPECT_FALSE(early.Init());
        EXPECT_TRUE(logs.HasErrorContaining("no GL context"));
    }
    Window window;
    ASSERT_TRUE(window.Open());
    auto renderer = std::make_unique<Renderer>();
    ASSERT_TRUE(renderer->Init());
    window.Close();
    renderer.reset(); // after the context: must skip its deletes, not call into a dead driver
    Log::SetConsoleEnabled(true);
    SUCCEED();
}

// The refusals run in a fresh process: this test program started again with
// HH_WINDOW_REFUSAL_CHILD set, which only tries to open a window, before any test runs, and exits
// with the verdict. (A driver once started stays started for its process.)
// 0 = refused with exactly one error line naming GL 3.3, 1 = opened anyway, 2 = other logging.
const bool REFUSAL_CHILD = [] {
    if (!std::getenv("HH_WINDOW_REFUSAL_CHILD")) return false;
    Log::SetConsoleEnabled(false);
    int verdict = 2;
    {
        LogCapture logs;
        Window window;
        bool opened = window.Open();
        if (opened) verdict = 1;
        else if (logs.Errors().size() == 1 && logs.HasErrorContaining("OpenGL 3.3")) verdict = 0;
    }
    std::_Exit(verdict);
}();

int OpenInFreshProcess(const std::string& environment) {
    Window::UseOffscreenSurface();
    char self[4096] = {};
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return -1;
    std::string cmd = "env HH_WINDOW_REFUSAL_CHILD=1 " + environment + " '" + std::string(self, n) + "'";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(WindowTest, RefusesWithOneErrorLineWhenNoContextCanBeMade) {
    ASSERT_FALSE(REFUSAL_CHILD);
    // The driver capped below 3.3 cannot make the context; a missing video driver cannot start.
    EXPECT_EQ(OpenInFreshProcess("MESA_GL_VERSION_OVERRIDE=3.1"), 0);
    EXPECT_EQ(OpenInFreshProcess("SDL_VIDEODRIVER=no-such-driver"), 0);
    // And the same program, unhindered, does open: the refusals above are the environment's.
    EXPECT_EQ(OpenInFreshProcess(""), 1);
}

} // namespace
} // namespace engine
