// The screens around the flow controller: the pointer-over query the menu relies on, the piece
// of interface that is visible only during play, and the screens' own operations.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "game/foundation/helpers/UIHelper.h"
#include "game/play/LevelManager.h"
#include "game/ui/FailedScreen.h"
#include "game/ui/InGameScreen.h"
#include "game/ui/InGameUIChecker.h"
#include "game/ui/MenuScreen.h"
#include "game/ui/PlaytimeController.h"
#include "game/ui/VictoryScreen.h"
#include "tests/support/GameFixture.h"

using namespace hoophop;

namespace {

// Checks the pointer-over query, a component that switches its object with the current screen, and
// the operations the screens offer. The first table runs on a bare engine with at most one event
// system. ScreensTest builds the whole scene and drives it through the flow channels, the checker
// or the screens' operations, then reads PlaytimeController's currentScreen and the Hud's own
// active flag. Its SetUp has to run frames before a test acts, because the checker joins
// onScreenLoaded on its first frame.
enum class Events { Live, Disabled, Inactive, Destroyed, None };

// One row: which pointers are recorded over the element, what state the event system is in, and
// the answer expected in over. The rows with a missing or switched-off system still set both
// pointers, so a false answer there comes from the system's state and not from a lack of pointers.
struct OverCase {
    const char* name;
    bool mouseOver;
    bool firstTouchOver;
    bool secondTouchOver;
    Events events;
    bool over;
};

// log is declared ahead of engine, so it is constructed first and destroyed last, and it covers
// the engine's whole life.
struct IsOverUiTest : ::testing::TestWithParam<OverCase> {
    engine::LogCapture log;
    engine::Engine engine;
};

TEST_P(IsOverUiTest, AsksTheMouseThenTheFirstTouch) {
    const OverCase& c = GetParam();
    auto& scene = engine.GetScene();
    // No canvas runs in this test. The image is just something for the pointer records to refer
    // to, and the records are made by hand.
    auto& element = scene.CreateObject("Button").AddComponent<engine::Image>();
    if (c.events != Events::None) {
        auto& o = scene.CreateObject("EventSystem");
        auto& events = o.AddComponent<engine::EventSystem>();
        // What the canvas records: the mouse pointer is -1, touches go by finger from 0.
        if (c.mouseOver) events.SetPointerEnter(-1, &element);
        if (c.firstTouchOver) events.SetPointerEnter(0, &element);
        if (c.secondTouchOver) events.SetPointerEnter(1, &element);
        // The pointers are recorded before the system is taken out of service, so the query has to
        // ignore records that do exist. DestroyImmediate is used because no frame runs here that
        // could carry out a deferred destroy.
        if (c.events == Events::Disabled) events.SetEnabled(false);
        if (c.events == Events::Inactive) o.SetActive(false);
        if (c.events == Events::Destroyed) scene.DestroyImmediate(o);
    }
    // With OnlyASecondFingerOver the one record is for pointer 1. The query asks for -1 and then
    // 0, finds neither, and answers false.
    EXPECT_EQ(UIHelper::IsOverUI(), c.over);
}

INSTANTIATE_TEST_SUITE_P(
    Table, IsOverUiTest,
    ::testing::Values(OverCase{"MouseOverAnElement", true, false, false, Events::Live, true},
                      OverCase{"FirstTouchOverAnElementMouseElsewhere", false, true, false, Events::Live, true},
                      OverCase{"BothOver", true, true, false, Events::Live, true},
                      OverCase{"OnlyASecondFingerOver", false, false, true, Events::Live, false},
                      OverCase{"NothingOver", false, false, false, Events::Live, false},
                      OverCase{"NoEventSystem", true, true, false, Events::None, false},
                      OverCase{"EventSystemSwitchedOff", true, true, false, Events::Disabled, false},
                      OverCase{"EventSystemOnAnInactiveObject", true, true, false, Events::Inactive, false},
                      OverCase{"EventSystemDestroyed", true, true, false, Events::Destroyed, false}),
    [](const auto& info) { return std::string(info.param.name); });

// hud points to an object the scene owns. A test that destroys the object must not use the pointer
// afterwards.
struct ScreensTest : test::GameFixture {
    engine::SceneObject* hud = nullptr;

    void SetUp() override {
        // The scene comes first, because the Hud is hung under the parent of MenuScreen::instance,
        // which must exist by then.
        BuildScene();
        // Interface outside the in-game screen, visible only during play.
        hud = &engine.GetScene().CreateObject("Hud", MenuScreen::instance->Object().Parent());
        hud->AddComponent<InGameUIChecker>();
        Frames(2);
    }
    // Returns a plain pointer that may be null, so callers check it before asking for the type
    // name.
    UiWindow* Current() const { return PlaytimeController::instance->currentScreen.Get(); }
};

// The Hud comes back on after being switched off, which works only if the checker goes on hearing
// onScreenLoaded while its own object is inactive.
TEST_F(ScreensTest, TheCheckerIsOnExactlyWhileTheInGameScreenIsCurrent) {
    struct Step {
        const char* what;
        std::function<void(FlowChannels&)> act;
        bool hudOn;
    };
    // The steps share one running game, so their order matters: each starts from the screen the
    // step before it left. The first row does nothing and checks the state SetUp leaves, with the
    // menu up and the Hud off.
    const Step steps[] = {
        {"menu", [](FlowChannels&) {}, false},
        {"start", [](FlowChannels& c) { c.start->Invoke(); }, true},
        {"win", [](FlowChannels& c) { c.win->Invoke(); }, false},
        {"back to the menu", [](FlowChannels& c) { c.loadMenu->Invoke(); }, false},
        {"start again", [](FlowChannels& c) { c.start->Invoke(); }, true},
        {"fail", [](FlowChannels& c) { c.fail->Invoke(); }, false},
        {"restart", [](FlowChannels& c) { c.loadMenu->Invoke(); }, false},
        {"and play", [](FlowChannels& c) { c.start->Invoke(); }, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act(flow->channels);
        // Checked before a frame runs, so the switch has to happen inside the channel's Invoke.
        EXPECT_EQ(hud->ActiveSelf(), s.hudOn);
        Frames(10); // the faded screens are off by now; the checker has not changed its mind
        EXPECT_EQ(hud->ActiveSelf(), s.hudOn);
    }
    // Registered once, on its first frame, however often it went off and on.
    EXPECT_EQ(PlaytimeController::instance->onScreenLoaded.Count(), 1u);
}

// CheckUI is called directly, without the flow. The derived screen goes first because the Hud is
// off at the menu; once it is on, the null call has something to switch off. The menu screen then
// has to leave it off.
TEST_F(ScreensTest, TheCheckerAcceptsDerivedInGameScreensAndNothingElse) {
    class BonusScreen : public InGameScreen {
        HH_COMPONENT(BonusScreen)
    };
    BonusScreen bonus; // never placed: the check looks only at the kind
    auto* checker = hud->GetComponent<InGameUIChecker>();
    checker->CheckUI(&bonus);
    EXPECT_TRUE(hud->ActiveSelf());
    checker->CheckUI(nullptr);
    EXPECT_FALSE(hud->ActiveSelf());
    checker->CheckUI(MenuScreen::instance.Get());
    EXPECT_FALSE(hud->ActiveSelf());
}

// After the listener count falls to zero, start is invoked once more to show that a screen change
// no longer reaches the destroyed checker and logs no error.
TEST_F(ScreensTest, DestroyingTheCheckerEmptiesTheScreenList) {
    ASSERT_EQ(PlaytimeController::instance->onScreenLoaded.Count(), 1u);
    engine.GetScene().Destroy(*hud);
    // Destroy is completed by a frame, so the count is read after one has run.
    Frames(1);
    EXPECT_EQ(PlaytimeController::instance->onScreenLoaded.Count(), 0u);
    flow->channels.start->Invoke();
    EXPECT_TRUE(log.Errors().empty());
}

// There is no PlaytimeController in this scene. The checker must accept that quietly and leave its
// object active, as it was created.
TEST(InGameUICheckerAloneTest, WithoutAFlowControllerItStaysAsAuthored) {
    engine::LogCapture log;
    engine::Engine engine;
    auto& hud = engine.GetScene().CreateObject("Hud");
    hud.AddComponent<InGameUIChecker>();
    engine.RunFrames(3);
    EXPECT_TRUE(hud.ActiveSelf());
    EXPECT_TRUE(log.Errors().empty());
}

// screen is matched against TypeName() and operation is handed to CallOperation, so both must
// spell the names used by the code exactly.
struct ScreenOperationCase {
    const char* name;
    std::function<void(FlowChannels&)> before; // how the game got to the screen
    const char* screen;
    const char* operation;
    const char* lands; // the screen current afterwards
};

// ScreensTest already derives from the test base class, so the parameter comes through
// WithParamInterface; TestWithParam would bring in that base a second time.
struct ScreenOperationTest : ScreensTest, ::testing::WithParamInterface<ScreenOperationCase> {};

TEST_P(ScreenOperationTest, RaisesItsChannel) {
    const ScreenOperationCase& c = GetParam();
    c.before(flow->channels);
    UiWindow* screen = nullptr;
    // The search goes through all screens by type name rather than taking the current one. The
    // std::string makes the comparison go by characters and not by address.
    for (auto& s : PlaytimeController::instance->allScreens)
        if (s->TypeName() == std::string(c.screen)) screen = s.Get();
    ASSERT_NE(screen, nullptr);
    screen->CallOperation(c.operation);
    ASSERT_NE(Current(), nullptr);
    // No frame has run since the operation, so the new screen must already be current when
    // CallOperation returns.
    EXPECT_STREQ(Current()->TypeName(), c.lands);
    EXPECT_TRUE(log.Errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Table, ScreenOperationTest,
                         ::testing::Values(ScreenOperationCase{"InGameWin", [](FlowChannels& c) { c.start->Invoke(); },
                                                               "InGameScreen", "Win", "VictoryScreen"},
                                           ScreenOperationCase{"InGameFail", [](FlowChannels& c) { c.start->Invoke(); },
                                                               "InGameScreen", "Fail", "FailedScreen"},
                                           ScreenOperationCase{"VictoryNoThanks",
                                                               [](FlowChannels& c) {
                                                                   // The victory is reached the way a round reaches it,
                                                                   // through play first and the win second.
                                                                   c.start->Invoke();
                                                                   c.win->Invoke();
                                                               },
                                                               "VictoryScreen", "NoThanks", "MenuScreen"},
                                           ScreenOperationCase{"VictoryTryGet80CoinsStays",
                                                               [](FlowChannels& c) {
                                                                   // The same route as the row above, but here the
                                                                   // screen expected afterwards is the one it began on:
                                                                   // the operation must not move the flow.
                                                                   c.start->Invoke();
                                                                   c.win->Invoke();
                                                               },
                                                               "VictoryScreen", "TryGet80Coins", "VictoryScreen"},
                                           ScreenOperationCase{"FailedRestart",
                                                               [](FlowChannels& c) {
                                                                   c.start->Invoke();
                                                                   c.fail->Invoke();
                                                               },
                                                               "FailedScreen", "Restart", "MenuScreen"},
                                           ScreenOperationCase{"MenuStartGame", [](FlowChannels&) {}, "MenuScreen",
                                                               "StartGame", "InGameScreen"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The level moves on with the win and not with the number of rounds: two rounds are played here,
// yet the label goes from 1 only to 2, because the failed one does not count.
TEST_F(ScreensTest, AfterAFailureTheMenuOffersTheSameLevelAfterAWinTheNext) {
    flow->channels.start->Invoke();
    flow->channels.fail->Invoke();
    FailedScreen::instance->Restart();
    EXPECT_EQ(MenuScreen::instance->levelLabel->text, "LEVEL 1");
    flow->channels.start->Invoke();
    InGameScreen::instance->Win();
    VictoryScreen::instance->NoThanks();
    EXPECT_EQ(MenuScreen::instance->levelLabel->text, "LEVEL 2");
}

} // namespace
