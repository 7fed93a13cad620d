/*
 * Drives the game's flow channels (start, win, fail, load menu) and checks which screens are shown
 * or hidden, which state is announced and which SDK events are written, all in order. A recording
 * component listens to the state channel and to the show and hide callbacks of the registered
 * screens. Its notes are merged with the platform's event log into one list of strings. Tests run
 * a few frames first, and those that compare the list empty it before the step they examine.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"
#include "game/play/LevelManager.h"
#include "game/ui/FailedScreen.h"
#include "game/ui/InGameScreen.h"
#include "game/ui/MenuScreen.h"
#include "game/ui/PlaytimeController.h"
#include "game/ui/VictoryScreen.h"
#include "tests/support/GameFixture.h"

using namespace hoophop;

namespace {
// Records screen shows and hides, state announcements and SDK events in one timeline. Each
// entry notes how many SDK events had been written before it, so the two interleave exactly.
class Timeline : public engine::Component {
    HH_COMPONENT(Timeline)
public:
    std::vector<std::pair<size_t, std::string>> entries;
    // The size of the event log serves as a timestamp: a note taken after three events were
    // written stores 3 and is later placed behind those three.
    void Note(std::string what) { entries.emplace_back(engine::Platform::Events().Lines().size(), std::move(what)); }
    void OnState(GameState s) { Note(std::string("state ") + ToString(s)); }
};

struct FlowTest : test::GameFixture {
    Timeline* timeline = nullptr;

    void SetUp() override {
        // The scene has to be built first, because the channels and the controller's screen list
        // used below come from it.
        BuildFlowScene();
        timeline = &engine.GetScene().CreateObject("timeline").AddComponent<Timeline>();
        flow->channels.gameState->AddListener({timeline, &Timeline::OnState});
        for (auto& s : PlaytimeController::instance->allScreens) {
            UiWindow* w = s.Get();
            w->onShow.Register(
                engine::Callback<>::Bound(w, "show", [this, w] { timeline->Note("show " + w->Name()); }));
            w->onHide.Register(
                engine::Callback<>::Bound(w, "hide", [this, w] { timeline->Note("hide " + w->Name()); }));
        }
    }
    // The timeline from here on, SDK events merged in.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        const auto& lines = engine::Platform::Events().Lines();
        for (auto& [count, what] : timeline->entries) {
            // Catches up with the events written before this note. With one event already reported
            // and a count of 3, the events at index 1 and 2 go out, then the note.
            for (; _eventsSeen < count; ++_eventsSeen) out.push_back(lines[_eventsSeen].dump());
            out.push_back(what);
        }
        // Events written after the last note have no entry to pull them in, so they are appended
        // here.
        for (; _eventsSeen < lines.size(); ++_eventsSeen) out.push_back(lines[_eventsSeen].dump());
        timeline->entries.clear();
        return out;
    }
    // Index of the first event not yet reported. It is kept between calls because the event log is
    // not cleared, while the notes are.
    size_t _eventsSeen = 0;
};

using Lines = std::vector<std::string>;
} // namespace

TEST_F(FlowTest, StartsInTheMenuAtSixtyFramesPerSecond) {
    Frames(3);
    EXPECT_EQ(engine.TargetFrameRate(), 60);
    auto* controller = PlaytimeController::instance.Get();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->allScreens.size(), 4u);
    EXPECT_TRUE(controller->currentScreen == MenuScreen::instance);
    EXPECT_EQ(MenuScreen::instance->levelLabel->text, "LEVEL 1");
    EXPECT_EQ(flow->channels.gameState->GameState(), GameState::MENU);
}

TEST_F(FlowTest, EachHandlerRunsItsStepsInOrder) {
    Frames(2);
    // Discards what the start-up frames recorded, so the next comparison begins at the start
    // channel.
    Take();
    flow->channels.start->Invoke();
    // The dumped JSON has its keys in alphabetical order, as nlohmann's default object type sorts
    // them, so the expected strings must be written that way. Screens that were already hidden are
    // told to hide again, hence the entries for VictoryScreen and FailedScreen.
    EXPECT_EQ(Take(), (Lines{"state INGAME", R"({"progression":"0","sdk":"analytics","status":"start"})",
                             "hide MenuScreen", "show InGameScreen", "hide VictoryScreen", "hide FailedScreen"}));
    flow->channels.fail->Invoke();
    EXPECT_EQ(Take(), (Lines{"state FAILED", R"({"progression":"0","sdk":"analytics","status":"fail"})",
                             R"({"kind":"failure","sdk":"haptics"})", "hide MenuScreen", "hide InGameScreen",
                             "hide VictoryScreen", "show FailedScreen"}));
    flow->channels.loadMenu->Invoke();
    EXPECT_EQ(Take(),
              (Lines{"state MENU", "show MenuScreen", "hide InGameScreen", "hide VictoryScreen", "hide FailedScreen"}));
    flow->channels.start->Invoke();
    Take();
    flow->channels.win->Invoke();
    EXPECT_EQ(
        Take(),
        (Lines{"state VICTORY", R"({"event":"fb_mobile_level_achieved","params":{"fb_level":0},"sdk":"social"})",
               R"({"progression":"0","sdk":"analytics","status":"complete"})", R"({"kind":"success","sdk":"haptics"})",
               "hide MenuScreen", "hide InGameScreen", "show VictoryScreen", "hide FailedScreen"}));
    // The win events above carry 0, the level just finished, while the counter now stands at 1.
    // Reporting after the advance would shift the number.
    EXPECT_EQ(LevelManager::Instance().Level(), 1);
    EXPECT_EQ(engine::Platform::Prefs().GetInt("Level", -1), 1);
    EXPECT_EQ(VictoryScreen::instance->coinLabel->text, "+20");
    flow->channels.loadMenu->Invoke();
    // The label shows the counter plus one, so a stored 1 reads as level 2.
    EXPECT_EQ(MenuScreen::instance->levelLabel->text, "LEVEL 2");
}

TEST_F(FlowTest, WinTwiceAdvancesTwiceAndFailInTheMenuIsNotRefused) {
    Frames(2);
    flow->channels.fail->Invoke();
    EXPECT_EQ(flow->channels.gameState->GameState(), GameState::FAILED);
    EXPECT_TRUE(PlaytimeController::instance->currentScreen == FailedScreen::instance);
    flow->channels.win->Invoke();
    flow->channels.win->Invoke();
    // The state does not guard the advance: two wins in a row, raised from the failed screen, take
    // the counter from 0 to 2.
    EXPECT_EQ(LevelManager::Instance().Level(), 2);
}

TEST_F(FlowTest, SwitchToAKindThatIsNotRegisteredChangesNothing) {
    Frames(2);
    class Stray : public UiWindow {
        HH_COMPONENT(Stray)
    };
    Take();
    // No registered screen is of this kind, and the empty timeline shows that the others are not
    // hidden either.
    UiWindow::Show<Stray>();
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(PlaytimeController::instance->currentScreen == MenuScreen::instance);
    EXPECT_EQ(UiWindow::Get<Stray>(), nullptr);
    // The in-game screen has not been shown yet, so its creation step has not run: look in the registry.
    EXPECT_EQ(UiWindow::Get<InGameScreen>(), PlaytimeController::instance->allScreens[1].Get());
}

TEST_F(FlowTest, ShowingEveryWindowKindShowsAllAndTheLastBecomesCurrent) {
    Frames(2);
    Take();
    // The base class matches each of the four screens, so they are shown in list order and the
    // last match, FailedScreen, stays current.
    UiWindow::Show<UiWindow>();
    EXPECT_EQ(Take(), (Lines{"show MenuScreen", "show InGameScreen", "show VictoryScreen", "show FailedScreen"}));
    EXPECT_TRUE(PlaytimeController::instance->currentScreen == FailedScreen::instance);
}

TEST_F(FlowTest, HiddenScreenFadesOutOnUnscaledTimeEvenAtTimeScaleZero) {
    Frames(2);
    engine.GetTime().setTimeScale(0.0f);
    flow->channels.start->Invoke();
    auto& menu = *MenuScreen::instance;
    // Hiding is gradual: right after the switch the menu object is still active, and it is
    // deactivated once the fade has run.
    EXPECT_TRUE(menu.Object().ActiveSelf());
    Frames(6); // 0.1 s of unscaled time at 1/60 s a frame
    EXPECT_FALSE(menu.Object().ActiveSelf());
    EXPECT_TRUE(menu.hide);
    EXPECT_TRUE(InGameScreen::instance->Object().ActiveSelf());
}
