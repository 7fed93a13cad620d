// The menu's input rules, driven the way the game gets its input: the state is filled at the
// start of each frame, the canvas system lays out the interface and records what each pointer
// is over, then the menu reads both in its update.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/InGameScreen.h"
#include "game/ui/MenuScreen.h"
#include "game/ui/PlaytimeController.h"
#include "tests/support/GameFixture.h"

using namespace hoophop;

namespace {

// Screen pixels from the bottom-left; the canvas is 540 x 960 at scale 1.
constexpr glm::vec2 BUTTON{100, 100}; // a button of the menu
constexpr glm::vec2 BADGE{400, 100};  // an image that stops the pointer, not a button
constexpr glm::vec2 DECO{270, 700};   // a text that lets the pointer through
constexpr glm::vec2 BARE{270, 400};   // nothing of the interface

using Fill = std::function<void(engine::InputState&)>;

struct MenuInputTest : test::GameFixture {
    engine::CanvasSystem canvas;
    Fill next;
    int starts = 0;
    engine::SceneObject* events = nullptr;

    static engine::SceneObject& Piece(engine::SceneObject& parent, const char* name, glm::vec2 centre, glm::vec2 size) {
        auto& o = parent.GetScene().CreateObject(name, &parent);
        auto& r = o.AddComponent<engine::RectTransform>();
        r.SetAnchors({0, 0}, {0, 0});
        r.SetAnchoredPosition(centre);
        r.SetSizeDelta(size);
        return o;
    }

    void SetUp() override {
        engine::Input::State() = engine::InputState{};
        BuildScene();
        auto& menu = MenuScreen::instance->Object();
        auto* canvasObject = menu.Parent();
        canvasObject->AddComponent<engine::Canvas>();
        // The flow scene's level label has no rectangle of its own, so it spans the whole menu;
        // as in the shipped menu, it lets the pointer through.
        MenuScreen::instance->levelLabel->raycastTarget = false;
        auto& button = Piece(menu, "PlayButton", BUTTON, {120, 80});
        button.AddComponent<engine::Image>();
        button.AddComponent<engine::Button>();
        Piece(menu, "Badge", BADGE, {100, 100}).AddComponent<engine::Image>();
        Piece(menu, "Deco", DECO, {300, 100}).AddComponent<engine::Text>().raycastTarget = false;
        events = &engine.GetScene().CreateObject("EventSystem", flow->root);
        events->AddComponent<engine::EventSystem>();
        // The provider's hook first, the canvas system's after it, as the game installs them.
        engine.AddInputHook([this] {
            engine::Input::State().BeginFrame();
            if (next) next(engine::Input::State());
            next = nullptr;
        });
        canvas.Install(engine);
        flow->channels.start->AddListener(engine::Callback<>::Free([this] { ++starts; }));
        Frames(2);
        ASSERT_TRUE(PlaytimeController::instance->currentScreen == MenuScreen::instance);
    }
    void TearDown() override { engine::Input::State() = engine::InputState{}; }

    // Runs one frame with this input; the starts it raised.
    int StartsIn(Fill fill) {
        int before = starts;
        next = std::move(fill);
        Frames(1);
        return starts - before;
    }
};

// A press as the window provider makes it: a touch also presses the pointer, the first finger.
Fill Touch(glm::vec2 at) {
    return [at](engine::InputState& s) {
        s.SetTouches({engine::Touch{0, at, engine::TouchPhase::Began}});
        s.PointerDown(at);
    };
}
Fill Press(glm::vec2 at) {
    return [at](engine::InputState& s) { s.PointerDown(at); };
}
Fill Key(const char* key) {
    return [key](engine::InputState& s) { s.KeyDown(key); };
}

struct PressCase {
    const char* name;
    std::optional<glm::vec2> pointerRestsAt; // moved there a frame before
    Fill input;
    bool eventSystem;
    int starts;
};

struct MenuPressTest : MenuInputTest, ::testing::WithParamInterface<PressCase> {};

TEST_P(MenuPressTest, StartsUnlessThePressLandsOnTheInterface) {
    const PressCase& c = GetParam();
    if (!c.eventSystem) events->SetActive(false);
    if (c.pointerRestsAt) {
        glm::vec2 at = *c.pointerRestsAt;
        ASSERT_EQ(StartsIn([at](engine::InputState& s) { s.PointerMove(at); }), 0) << "moving is not pressing";
    }
    EXPECT_EQ(StartsIn(c.input), c.starts);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MenuPressTest,
    ::testing::Values(PressCase{"PressOnAButton", {}, Press(BUTTON), true, 0},
                      PressCase{"PressOnARaycastTargetImage", {}, Press(BADGE), true, 0},
                      PressCase{"PressOnAGraphicThatLetsThePointerThrough", {}, Press(DECO), true, 1},
                      PressCase{"PressOnBareScreen", {}, Press(BARE), true, 1},
                      PressCase{"FirstTouchOnAButton", {}, Touch(BUTTON), true, 0},
                      PressCase{"FirstTouchOnBareScreen", {}, Touch(BARE), true, 1},
                      PressCase{"VerticalUpWithThePointerOnAButton", BUTTON, Key("up"), true, 1},
                      PressCase{"VerticalDownWithThePointerOnAButton", BUTTON, Key("down"), true, 0},
                      PressCase{"AnotherKeyWithThePointerOnAButton", BUTTON, Key("space"), true, 0},
                      PressCase{"AKeyWithThePointerOffTheInterface", BARE, Key("space"), true, 1},
                      // The window's own keys: fullscreen and backing out never start a level.
                      PressCase{"F11WithThePointerOffTheInterface", BARE, Key("f11"), true, 0},
                      PressCase{"EscapeWithThePointerOffTheInterface", BARE, Key("escape"), true, 0},
                      PressCase{"PressAndVerticalInOneFrameStartTwice",
                                {},
                                [](engine::InputState& s) {
                                    s.PointerDown(BARE);
                                    s.KeyDown("w");
                                },
                                true,
                                2},
                      PressCase{"PressOnAButtonWithoutAnEventSystem", {}, Press(BUTTON), false, 1},
                      PressCase{"NoInput", {}, nullptr, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct FadeInputCase {
    const char* name;
    std::vector<Fill> frames; // the input of each frame from the start on
    std::vector<int> starts;  // the starts raised in each of them
};

struct MenuFadeInputTest : MenuInputTest, ::testing::WithParamInterface<FadeInputCase> {};

// The menu keeps polling while it fades out (0.1 s, six frames), the frame that switches it off
// included; from then on input starts nothing.
TEST_P(MenuFadeInputTest, InputDuringTheFadeOutStillStarts) {
    const FadeInputCase& c = GetParam();
    std::vector<int> got;
    for (const Fill& f : c.frames) got.push_back(StartsIn(f));
    EXPECT_EQ(got, c.starts);
    EXPECT_FALSE(MenuScreen::instance->Object().ActiveSelf());
    EXPECT_TRUE(PlaytimeController::instance->currentScreen == InGameScreen::instance);
}

Fill RePress(glm::vec2 at) {
    return [at](engine::InputState& s) {
        s.PointerUp(at);
        s.PointerDown(at);
    };
}
std::vector<Fill> Repeat(Fill first, Fill then, int count) {
    std::vector<Fill> v{std::move(first)};
    for (int i = 1; i < count; ++i) v.push_back(then);
    return v;
}

INSTANTIATE_TEST_SUITE_P(
    Table, MenuFadeInputTest,
    ::testing::Values(
        FadeInputCase{"APressEveryFrame", Repeat(Press(BARE), RePress(BARE), 9), {1, 1, 1, 1, 1, 1, 1, 0, 0}},
        // The key that goes down is a press as well as a positive axis; held, it is the axis only.
        FadeInputCase{"VerticalHeld", Repeat(Key("up"), nullptr, 9), {2, 1, 1, 1, 1, 1, 1, 0, 0}},
        // The fading menu still takes the pointer: a press on its button is still on the interface.
        FadeInputCase{
            "PressesOnTheFadingMenusButton", Repeat(Key("space"), RePress(BUTTON), 9), {1, 0, 0, 0, 0, 0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
