// SDL events as the window delivers them, turned into the frame's input state.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/input/SdlInput.h"

namespace engine {
namespace {

// Builds raw SDL events by hand, feeds them to an SdlInput one frame at a time and reads the
// outcome from the InputState it was constructed with. Small builders fill in just the event
// fields the tests vary, and the fixture's Frame puts a batch of events between BeginFrame and
// EndFrame, so checks made after it see the result of that frame. Window metrics and inset reports
// are set directly on SdlInput instead and show in the state without a frame. Held keys, fingers
// and focus carry over from one Frame to the next within a test.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}
// SDL gives finger positions as fractions of the window, 0 to 1 from the top-left, unlike the
// window units of a mouse event. The device defaults to an ordinary id, so a test has to pass
// SDL_MOUSE_TOUCHID to get a touch made from the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.touchId = device;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
// While a key is held SDL sends further key-down events with repeat set; the flag imitates those.
SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

class SdlInputTest : public ::testing::Test {
protected:
    // Edges such as GetMouseButtonDown have to be checked before the next call, which starts a new
    // frame. An empty list is a frame in which nothing happened and shows what expires by itself.
    void Frame(std::initializer_list<SDL_Event> events) {
        sdl.BeginFrame();
        for (const auto& e : events) sdl.HandleEvent(e);
        sdl.EndFrame();
    }
    // Must stay above sdl: members are constructed in declaration order, and sdl takes the state
    // in its constructor.
    InputState state;
    SdlInput sdl{state};
};

TEST_F(SdlInputTest, MousePositionsAreDrawablePixelsFromTheBottomLeft) {
    // Expected x is the window x times the density; y is flipped as drawable height - 1 - y times
    // density. In the last case the density is 1080 / 540 = 2, so (270, 480) gives x = 540 and y =
    // 1920 - 1 - 960 = 959.
    struct Case {
        glm::ivec2 window, drawable;
        glm::ivec2 at; // window units from the top-left
        glm::vec2 expected;
    } cases[] = {
        {{540, 960}, {540, 960}, {0, 0}, {0, 959}},         // the top row
        {{540, 960}, {540, 960}, {100, 959}, {100, 0}},     // the bottom row
        {{540, 960}, {1080, 1920}, {270, 480}, {540, 959}}, // high-DPI: twice the pixels
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.drawable.x << " px, at " << c.at.x << "," << c.at.y);
        sdl.SetWindowMetrics(c.window, c.drawable);
        EXPECT_EQ(state.ScreenSize(), glm::vec2(c.drawable));
        Frame({MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, c.at.x, c.at.y)});
        EXPECT_EQ(state.MousePosition(), c.expected);
        EXPECT_TRUE(state.GetMouseButtonDown(0));
        // The release also readies the next case, whose press would be no new edge with the button
        // still held.
        Frame({MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, c.at.x, c.at.y)});
        EXPECT_TRUE(state.GetMouseButtonUp(0));
    }
    // SDL counts its buttons from 1, the state from 0. The left button was released in the loop's
    // last frame, so button 0 has to read as up while these two are held.
    Frame({MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1),
           MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1, 1)});
    EXPECT_TRUE(state.GetMouseButton(1));
    EXPECT_TRUE(state.GetMouseButton(2));
    EXPECT_FALSE(state.GetMouseButton(0));
}

TEST_F(SdlInputTest, MotionAndLeavingTheWindowMoveThePointerOnAndOffTheScreen) {
    EXPECT_FALSE(state.PointerPresent());
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 10;
    move.motion.y = 900;
    Frame({move});
    EXPECT_TRUE(state.PointerPresent());
    // No metrics were set in this test, so the result rests on the initial height of 960: 960 - 1
    // - 900 = 59.
    EXPECT_EQ(state.MousePosition(), glm::vec2(10, 59));
    SDL_Event leave{};
    leave.type = SDL_WINDOWEVENT;
    leave.window.event = SDL_WINDOWEVENT_LEAVE;
    Frame({leave});
    EXPECT_FALSE(state.PointerPresent());
}

TEST_F(SdlInputTest, FingersBecomeTouchesWithPhasesAndTheFirstDrivesThePointer) {
    Frame({Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f)});
    ASSERT_EQ(state.Touches().size(), 1u);
    // Touches are numbered from 0 in the state; SDL's own id, 77 here, is not passed on.
    EXPECT_EQ(state.Touches()[0].fingerId, 0);
    EXPECT_EQ(state.Touches()[0].phase, TouchPhase::Began);
    // x is 0.5 * 540 = 270 and y is (1 - 0.25) * 960 = 720, without the minus one that mouse rows
    // get.
    EXPECT_EQ(state.Touches()[0].position, glm::vec2(270, 720));
    EXPECT_TRUE(state.GetMouseButtonDown(0)) << "the first finger presses the pointer";

    Frame({Finger(SDL_FINGERDOWN, 91, 0.1f, 0.9f)});
    ASSERT_EQ(state.Touches().size(), 2u);
    // Finger 77 sent nothing this frame but is still down, so it stays listed and goes from Began
    // to Stationary.
    EXPECT_EQ(state.Touches()[0].phase, TouchPhase::Stationary);
    EXPECT_EQ(state.Touches()[1].fingerId, 1);
    EXPECT_FALSE(state.GetMouseButtonDown(0)) << "a second finger is not the pointer";

    // A lifted finger keeps its entry for the frame in which it ended, so index 1 is still valid
    // in the checks below.
    Frame({Finger(SDL_FINGERMOTION, 77, 0.5f, 0.5f), Finger(SDL_FINGERUP, 91, 0.1f, 0.9f)});
    EXPECT_EQ(state.Touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(state.MousePosition(), glm::vec2(270, 480));
    EXPECT_EQ(state.Touches()[1].phase, TouchPhase::Ended);

    Frame({Finger(SDL_FINGERUP, 77, 0.5f, 0.5f)});
    ASSERT_EQ(state.Touches().size(), 1u) << "the ended one is gone the frame after";
    EXPECT_EQ(state.Touches()[0].phase, TouchPhase::Ended);
    EXPECT_TRUE(state.GetMouseButtonUp(0));
    EXPECT_FALSE(state.PointerPresent()) << "a lifted finger hovers nowhere";
    Frame({});
    EXPECT_TRUE(state.Touches().empty());

    // Down and up inside one frame: Began now, Ended next frame, so the tap is seen.
    Frame({Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f), Finger(SDL_FINGERUP, 5, 0.5f, 0.5f)});
    ASSERT_EQ(state.Touches().size(), 1u);
    EXPECT_EQ(state.Touches()[0].phase, TouchPhase::Began);
    EXPECT_EQ(state.Touches()[0].fingerId, 0) << "numbers are reused once free";
    Frame({});
    ASSERT_EQ(state.Touches().size(), 1u);
    EXPECT_EQ(state.Touches()[0].phase, TouchPhase::Ended);
}

TEST_F(SdlInputTest, SdlsOwnCopiesBetweenMouseAndTouchAreDropped) {
    // SDL can synthesise mouse events from touches and touches from the mouse, marking them with
    // these two ids. Taking them in as well would count one tap or click twice.
    Frame({MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5, SDL_TOUCH_MOUSEID),
           Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)});
    EXPECT_FALSE(state.GetMouseButton(0));
    EXPECT_TRUE(state.Touches().empty());
}

TEST_F(SdlInputTest, KeysUseLowerCaseNamesAndRepeatsAreNotPresses) {
    struct Case {
        SDL_Keycode key;
        const char* name;
    } cases[] = {{SDLK_p, "p"}, {SDLK_UP, "up"}, {SDLK_DOWN, "down"},   {SDLK_LEFT, "left"}, {SDLK_RIGHT, "right"},
                 {SDLK_w, "w"}, {SDLK_s, "s"},   {SDLK_SPACE, "space"}, {SDLK_F11, "f11"},   {SDLK_ESCAPE, "escape"}};
    for (const auto& c : cases) EXPECT_EQ(SdlInput::KeyName(c.key), c.name);

    Frame({Key(SDL_KEYDOWN, SDLK_UP)});
    EXPECT_TRUE(state.GetKeyDown("up"));
    EXPECT_EQ(state.GetAxis("Vertical"), 1.0f);
    Frame({Key(SDL_KEYDOWN, SDLK_UP, true)});
    EXPECT_FALSE(state.GetKeyDown("up"));
    EXPECT_TRUE(state.GetKey("up"));
    Frame({Key(SDL_KEYUP, SDLK_UP)});
    EXPECT_FALSE(state.GetKey("up"));

    // F11 is never released here, so the second check also shows that holding the key does not ask
    // for another toggle.
    Frame({Key(SDL_KEYDOWN, SDLK_F11)});
    EXPECT_TRUE(sdl.FullscreenToggleRequested());
    Frame({});
    EXPECT_FALSE(sdl.FullscreenToggleRequested()) << "once per press";

    // Focus loss lets go of what was held.
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Frame({Key(SDL_KEYDOWN, SDLK_s), MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1)});
    Frame({lost});
    EXPECT_FALSE(state.GetKey("s"));
    EXPECT_FALSE(state.GetMouseButton(0));
    EXPECT_FALSE(state.GetMouseButtonUp(0)) << "no release edge: nothing gets clicked by it";
}

TEST_F(SdlInputTest, CoveredMinimisedHiddenOrBackgroundedTheGameLosesTheScreenOnceAndGetsItBack) {
    auto window = [](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    };
    // Application events are told apart by their type alone, while window events share one type
    // and differ in window.event.
    auto app = [](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        return e;
    };
    struct Case {
        const char* name;
        SDL_Event lose, gain;
    };
    const Case cases[] = {
        {"focus", window(SDL_WINDOWEVENT_FOCUS_LOST), window(SDL_WINDOWEVENT_FOCUS_GAINED)},
        {"minimised", window(SDL_WINDOWEVENT_MINIMIZED), window(SDL_WINDOWEVENT_RESTORED)},
        {"hidden", window(SDL_WINDOWEVENT_HIDDEN), window(SDL_WINDOWEVENT_SHOWN)},
        {"background", app(SDL_APP_DIDENTERBACKGROUND), app(SDL_APP_DIDENTERFOREGROUND)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts focused because the one before ended with its gain event. The key is
        // pressed anew since the previous loss let go of it.
        Frame({Key(SDL_KEYDOWN, SDLK_s)});
        // The same loss twice in one frame, then once more in the next, must still count as a
        // single loss.
        Frame({c.lose, c.lose});
        EXPECT_TRUE(state.FocusLostThisFrame());
        EXPECT_FALSE(state.HasFocus());
        EXPECT_FALSE(state.GetKey("s")) << "let go of";
        Frame({c.lose});
        EXPECT_FALSE(state.FocusLostThisFrame()) << "lost once, however often it is said";
        Frame({c.gain});
        EXPECT_TRUE(state.FocusGainedThisFrame());
        EXPECT_TRUE(state.HasFocus());
        Frame({});
        EXPECT_FALSE(state.FocusGainedThisFrame());
    }
}

// The covered edges come in window units (a page's CSS pixels) and leave in drawable pixels, the
// layout's units, at whatever pixel density the window has now; a window that never had a
// report leaves the state's insets alone.
TEST_F(SdlInputTest, SafeInsetsFollowThePixelDensity) {
    state.SetSafeInsets({1, 2, 3, 4});
    // The density is 1170 / 390 = 3, yet the insets set by hand stay as they are until the window
    // makes a report.
    sdl.SetWindowMetrics({390, 844}, {1170, 2532});
    EXPECT_EQ(state.SafeInsets(), glm::vec4(1, 2, 3, 4)) << "no report: nothing changed";
    // From here on the report is kept in window units: 34 * 3 = 102 and 59 * 3 = 177.
    sdl.SetWindowSafeInsets({0, 34, 0, 59});
    EXPECT_EQ(state.SafeInsets(), glm::vec4(0, 102, 0, 177));
    struct Case {
        glm::ivec2 window, drawable;
        glm::vec4 insets;
    } cases[] = {
        {{844, 390}, {2532, 1170}, {0, 102, 0, 177}}, // turned: same density
        {{390, 844}, {780, 1688}, {0, 68, 0, 118}},   // moved to a screen of half the density
        {{390, 844}, {390, 844}, {0, 34, 0, 59}},
    };
    for (const auto& c : cases) {
        // No new report is made in this loop. The kept one is scaled again for each density, so at
        // 780 / 390 = 2 it gives 68 and 118.
        sdl.SetWindowMetrics(c.window, c.drawable);
        EXPECT_EQ(state.SafeInsets(), c.insets) << c.drawable.x << "x" << c.drawable.y;
    }
    sdl.SetWindowSafeInsets({-5, 0, 0, 0});
    EXPECT_EQ(state.SafeInsets(), glm::vec4(0.0f)) << "a negative report covers nothing";
}

TEST_F(SdlInputTest, ResizeSetsTheScreenSizeAndQuitIsRemembered) {
    sdl.SetWindowMetrics({540, 960}, {1080, 1920});
    SDL_Event resize{};
    resize.type = SDL_WINDOWEVENT;
    resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resize.window.windowID = 0; // no such window: keeps the pixel density it had
    resize.window.data1 = 600;
    resize.window.data2 = 800;
    Frame({resize});
    // The event's size is in window units, and the density of 2 set above still applies: 600 * 2
    // by 800 * 2.
    EXPECT_EQ(state.ScreenSize(), glm::vec2(1200, 1600));
    EXPECT_FALSE(sdl.QuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Frame({quit});
    EXPECT_TRUE(sdl.QuitRequested());
}

} // namespace
} // namespace engine
