// The interface of the shipped scene, tapped the way a player taps it: the alert popup over the
// menu, the coin counter and the victory payout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/feedback/CoinManager.h"
#include "game/feedback/VibrationManager.h"
#include "game/foundation/channels/Vector3EventSO.h"
#include "game/foundation/channels/VoidEventSO.h"
#include "game/foundation/helpers/UIHelper.h"
#include "game/ui/FailedScreen.h"
#include "game/ui/InGameScreen.h"
#include "game/ui/MenuScreen.h"
#include "game/ui/PauseController.h"
#include "game/ui/PlaytimeController.h"
#include "game/ui/PopupManager.h"
#include "game/ui/UpdateUIPosition.h"
#include "game/ui/VictoryScreen.h"
#include "tests/support/DataFixture.h"

using namespace hoophop;

namespace {

// Loads the full scene and plays it with made-up taps and keys, then checks popups, coins, the
// tutorial hand and the pause. Input passes through next: a test stores one action, the engine
// hook runs it in the following frame and clears it, so a press and its release need separate
// frames. Storing a second action before a frame runs replaces the first. Tap points are worked
// out from the layout of the moment, so a test lets a moving panel settle before tapping on it.
// The input state is static and is therefore reset both before and after a test.
struct ShippedInterfaceTest : test::DataFixture {
    // SetUp reads this size, so a derived fixture that wants another one has to set it in its
    // constructor. The fixed tap at x 270 is the middle of the default width of 540.
    glm::vec2 screen{540.0f, 960.0f};
    engine::CanvasSystem canvas;
    std::function<void(engine::InputState&)> next;
    int starts = 0;

    void SetUp() override {
        engine::Input::State() = engine::InputState{};
        engine::Input::State().SetScreenSize(screen);
        engine.AddInputHook([this] {
            // The new input frame is opened before the stored action runs, so the press or release
            // belongs to this frame.
            engine::Input::State().BeginFrame();
            if (next) next(engine::Input::State());
            // Makes the action happen once; left in place, it would repeat in every later frame.
            next = nullptr;
        });
        canvas.Install(engine);
        LoadScene();
        // Counts starts at the channel itself, so a tap that wrongly gets through to the menu
        // shows up whatever screen is current.
        Asset<VoidEventSO>("channels/start").AddListener(engine::Callback<>::Free([this] { ++starts; }));
        Frames(2);
    }
    void TearDown() override { engine::Input::State() = engine::InputState{}; }

    // Looks the path up below the Game root and throws with the path in the message, so an object
    // moved or renamed in the scene is reported by name.
    engine::SceneObject& Find(const char* path) {
        auto* o = engine.GetScene().FindRoot("Game")->Find(path);
        if (!o) throw engine::Failure(std::string("no ") + path);
        return *o;
    }
    // Gives the object's pivot in screen units for the current window size. The object must have a
    // RectTransform, and the answer holds only while it stays where it is.
    glm::vec2 ScreenPoint(const char* path) {
        return engine::CanvasLayout::PivotToScreen(*Find(path).GetComponent<engine::RectTransform>(),
                                                   engine::Input::State().ScreenSize());
    }
    // Takes two frames, since next holds a single action. The point is captured by value because
    // the lambdas run later, inside Frames.
    void Tap(glm::vec2 at) {
        next = [at](engine::InputState& s) { s.PointerDown(at); };
        Frames(1);
        next = [at](engine::InputState& s) { s.PointerUp(at); };
        Frames(1);
    }
    engine::Text& Label(const char* path) { return *Find(path).GetComponent<engine::Text>(); }
};

TEST_F(ShippedInterfaceTest, TheAlertPopupComesUpOnRequestBlocksTheMenuAndClosesOnOk) {
    PopupManager* manager = PopupManager::instance.Get();
    ASSERT_NE(manager, nullptr);
    auto& alert = Find("Canvas/Popups/AlertPopup");
    UiPopup* alertPopup = alert.GetComponent<UiPopup>();
    ASSERT_NE(alertPopup, nullptr);
    // The popup must be listed with the manager as well as exist in the scene.
    EXPECT_TRUE(std::any_of(manager->popups.begin(), manager->popups.end(),
                            [&](const auto& p) { return p.Get() == alertPopup; }));
    EXPECT_FALSE(alert.ActiveSelf()) << "the game starts with no popup visible";

    manager->AddPopupToQueue(alertPopup);
    Frames(1);
    EXPECT_TRUE(alert.ActiveSelf());
    // Over the dimmed screen a tap lands on the popup, not on the menu.
    Tap({270, 150});
    EXPECT_EQ(starts, 0);
    Tap(ScreenPoint("Canvas/Popups/AlertPopup/Panel/OkButton"));
    EXPECT_EQ(starts, 0);
    // The manager lets go of the popup as soon as OK is tapped, while the object stays on for the
    // few frames of its fade.
    EXPECT_EQ(manager->currentPopup, nullptr);
    EXPECT_TRUE(manager->popupQueue.empty());
    Frames(6);
    EXPECT_FALSE(alert.ActiveSelf());
    Tap({270, 150});
    EXPECT_EQ(starts, 1) << "with the popup gone the same tap starts the game";
    EXPECT_TRUE(PlaytimeController::instance->currentScreen == InGameScreen::instance);
    // The text after the check is evaluated only when the check fails, and then there is at least
    // one error for front() to return.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// The three rounds answer the question with NO, with Escape and with YES. The fail count stays 0
// through the first two and becomes 1 with the last.
TEST_F(ShippedInterfaceTest, TheGiveUpButtonAsksFirstAndOnlyYesFailsTheLevel) {
    int fails = 0;
    Asset<VoidEventSO>("channels/fail").AddListener(engine::Callback<>::Free([&] { ++fails; }));
    auto& popup = Find("Canvas/Popups/GiveUpPopup");
    Tap({270, 150});
    ASSERT_TRUE(PlaytimeController::instance->currentScreen == InGameScreen::instance);
    auto askAgain = [&] {
        Tap(ScreenPoint("Canvas/InGameScreen/GiveUpButton"));
        // The tap puts the popup in the queue on release, and this extra frame lets the manager
        // show it.
        Frames(1);
        ASSERT_TRUE(popup.ActiveSelf()) << "the X button asks before giving up";
    };
    auto settle = [&] {
        Frames(8); // the popup fades out
        EXPECT_FALSE(popup.ActiveSelf());
        EXPECT_TRUE(PopupManager::instance->popupQueue.empty());
    };

    askAgain();
    EXPECT_EQ(fails, 0);
    Tap(ScreenPoint("Canvas/Popups/GiveUpPopup/Panel/NoButton"));
    settle();
    EXPECT_EQ(fails, 0);
    EXPECT_TRUE(PlaytimeController::instance->currentScreen == InGameScreen::instance);

    askAgain();
    next = [](engine::InputState& s) { s.KeyDown("escape"); };
    Frames(1);
    // The release is only stored here; the first of the frames run by settle delivers it.
    next = [](engine::InputState& s) { s.KeyUp("escape"); };
    settle();
    EXPECT_EQ(fails, 0) << "Escape closes the popup like NO";

    askAgain();
    Tap(ScreenPoint("Canvas/Popups/GiveUpPopup/Panel/YesButton"));
    settle();
    EXPECT_EQ(fails, 1);
    EXPECT_TRUE(PlaytimeController::instance->currentScreen == FailedScreen::instance);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(ShippedInterfaceTest, TheCoinCounterShowsANegativeBalanceWithItsSign) {
    auto& count = Label("Canvas/CoinCounter/Count");
    EXPECT_EQ(count.text, "0");
    // Spending 20 from a balance of 0 is not refused or held at zero. The label and the saved
    // value both follow within the call, as no frame runs before they are checked.
    CoinManager::Instance().SpendCoins(20);
    EXPECT_EQ(count.text, "-20");
    EXPECT_EQ(engine::Platform::Prefs().GetInt("COINS", 0), -20);
}

TEST_F(ShippedInterfaceTest, ClaimOnTheVictoryScreenPaysTwentyAsTheCoinsLand) {
    Tap({270, 150});
    ASSERT_EQ(starts, 1);
    InGameScreen::instance->Win();
    Frames(20); // the panel slides in
    ASSERT_TRUE(PlaytimeController::instance->currentScreen == VictoryScreen::instance);
    EXPECT_EQ(Label("Canvas/VictoryScreen/Panel/CoinWidget/CoinLabel").text, "+20");
    Tap(ScreenPoint("Canvas/VictoryScreen/Panel/ClaimButton"));
    // The tap itself pays nothing. The balance is still 0 just after it and reaches 20 only as the
    // coins arrive during the next 60 frames.
    EXPECT_EQ(CoinManager::Instance().Coins(), 0);
    Frames(60);
    EXPECT_EQ(CoinManager::Instance().Coins(), 20);
    EXPECT_EQ(Label("Canvas/CoinCounter/Count").text, "20");
    EXPECT_TRUE(PlaytimeController::instance->currentScreen == VictoryScreen::instance) << "claiming stays";
    Tap(ScreenPoint("Canvas/VictoryScreen/Panel/NoThanksButton"));
    EXPECT_TRUE(PlaytimeController::instance->currentScreen == MenuScreen::instance);
    EXPECT_EQ(MenuScreen::instance->levelLabel->text, "LEVEL 2");
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// The coins land on the counter's coin icon at every window shape: the counter hangs in the
// top-right corner, the coins fly in a layer anchored at the centre.
struct CoinLandingTest : ShippedInterfaceTest, ::testing::WithParamInterface<glm::vec2> {
    // The constructor runs before SetUp, so the window already has this row's size when the scene
    // is loaded.
    CoinLandingTest() { screen = GetParam(); }
};

TEST_P(CoinLandingTest, EveryCoinLandsOnTheCounter) {
    // The start tap is given as a share of the window so that it suits every shape; at 540 by 960
    // it is (270, 144), close to the fixed point used elsewhere.
    Tap(screen * glm::vec2(0.5f, 0.15f));
    ASSERT_EQ(starts, 1);
    InGameScreen::instance->Win();
    Frames(20);
    Tap(ScreenPoint("Canvas/VictoryScreen/Panel/ClaimButton"));
    // The counter does not move during the flight, so its point is worked out once.
    glm::vec2 counter = ScreenPoint("Canvas/CoinCounter/Coin");
    auto* layer = &Find("Canvas/CoinLayer");
    // Where each coin was drawn in the frame before it went out: its landing point.
    std::vector<glm::vec2> last(layer->ChildCount()), landed;
    std::vector<bool> flying(layer->ChildCount(), false);
    for (int f = 0; f < 90; ++f) {
        for (size_t i = 0; i < layer->ChildCount(); ++i) {
            auto& coin = layer->GetChild(i);
            // A coin is taken as landed when it was active in an earlier pass and is now off.
            // Clearing the flag then means a coin object that flew a second time would be counted
            // again.
            if (coin.ActiveSelf()) {
                flying[i] = true;
                last[i] = engine::CanvasLayout::PivotToScreen(*coin.GetComponent<engine::RectTransform>(), screen);
            } else if (flying[i]) {
                flying[i] = false;
                landed.push_back(last[i]);
            }
        }
        // The frame comes last in the loop, so a pass reads the positions left by the frame before
        // it, and the starting state is looked at as well.
        Frames(1);
    }
    ASSERT_EQ(landed.size(), 20u);
    float worst = 0.0f;
    for (glm::vec2 p : landed) worst = std::max(worst, glm::distance(p, counter));
    std::printf("%gx%g: counter coin at (%.1f, %.1f), coins landed within %.2f px of it\n", screen.x, screen.y,
                counter.x, counter.y, worst);
    // The last point seen is from the frame before the coin went out, so it may still be a little
    // short of the target; 4 px allows for that.
    EXPECT_LT(worst, 4.0f);
    EXPECT_EQ(CoinManager::Instance().Coins(), 20);
}

INSTANTIATE_TEST_SUITE_P(Shapes, CoinLandingTest,
                         ::testing::Values(glm::vec2(540, 960), glm::vec2(720, 1280), glm::vec2(1080, 1920),
                                           glm::vec2(1200, 1600), glm::vec2(1280, 720)),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // sizes are turned into whole numbers, as in 540x960.
                             return std::to_string(int(info.param.x)) + "x" + std::to_string(int(info.param.y));
                         });

TEST_F(ShippedInterfaceTest, OneTapOnTheClaimPaysAndTheButtonWaitsForTheNextVictory) {
    Tap({270, 150});
    InGameScreen::instance->Win();
    Frames(20);
    auto& claim = *Find("Canvas/VictoryScreen/Panel/ClaimButton").GetComponent<engine::Button>();
    // The four taps spread over eight frames, so the first has been handled long before the others
    // come. The balance must still be 20 and not 80.
    for (int i = 0; i < 4; ++i) Tap(ScreenPoint("Canvas/VictoryScreen/Panel/ClaimButton"));
    Frames(90);
    EXPECT_EQ(CoinManager::Instance().Coins(), 20);
    EXPECT_FALSE(claim.interactable);
    Tap(ScreenPoint("Canvas/VictoryScreen/Panel/NoThanksButton"));
    // Lets the victory screen go away, so that the next tap reaches the menu and starts a level.
    Frames(10);
    Tap({270, 150});
    InGameScreen::instance->Win();
    Frames(20);
    EXPECT_TRUE(claim.interactable) << "the next victory's claim";
    Tap(ScreenPoint("Canvas/VictoryScreen/Panel/ClaimButton"));
    Frames(90);
    // Two victories at 20 each. The total also shows that the button was enabled again for real
    // and not just in its flag.
    EXPECT_EQ(CoinManager::Instance().Coins(), 40);
}

TEST_F(ShippedInterfaceTest, TheSettingsPopupsSwitchSilencesTheNextWin) {
    auto& popup = Find("Canvas/Popups/SettingsPopup");
    auto& icon = *Find("Canvas/Popups/SettingsPopup/Panel/Vibration/Toggle/Icon").GetComponent<engine::Image>();
    Tap(ScreenPoint("Canvas/MenuScreen/SettingsButton"));
    Frames(1);
    ASSERT_TRUE(popup.ActiveSelf());
    EXPECT_EQ(starts, 0) << "the button is interface: no level starts";
    EXPECT_EQ(icon.sprite.path, "ui/vibration_on.png");
    // The toggle's point is computed after this wait, when the panel has its final size and place.
    Frames(15); // the panel pops in
    Tap(ScreenPoint("Canvas/Popups/SettingsPopup/Panel/Vibration/Toggle"));
    EXPECT_FALSE(VibrationManager::Instance().useVibration);
    EXPECT_EQ(icon.sprite.path, "ui/vibration_off.png");
    Tap(ScreenPoint("Canvas/Popups/SettingsPopup/Panel/CloseButton"));
    Frames(8);
    EXPECT_FALSE(popup.ActiveSelf());

    Tap({270, 150});
    ASSERT_EQ(starts, 1);
    InGameScreen::instance->Win();
    ASSERT_TRUE(PlaytimeController::instance->currentScreen == VictoryScreen::instance);
    auto lines = EventLines();
    // Finding the line for the completed level proves that events were recorded. Without it, the
    // search for haptics below would also pass on an empty list.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("complete") != std::string::npos; }));
    for (const auto& line : lines) EXPECT_EQ(line.find("haptics"), std::string::npos) << line;
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(ShippedInterfaceTest, TheHandPointsAtTheFirstRingOnLevelOneUntilTheFirstThrow) {
    auto& hand = Find("Canvas/TutorialHand");
    auto& marker = Find("Canvas/TutorialMarker");
    EXPECT_FALSE(hand.ActiveSelf());
    Tap({270, 150});
    Frames(90); // the jump to the first platform, then the hand
    ASSERT_TRUE(hand.ActiveSelf());
    EXPECT_TRUE(marker.ActiveSelf());
    // The ring is taken from the marker's own target, so the test does not depend on which ring
    // the level puts first.
    auto* ring = marker.GetComponent<UpdateUIPosition>()->worldObject.Get();
    ASSERT_NE(ring, nullptr);
    // Converts the ring's world position to canvas units, the same units as the hand's anchored
    // position, so the two can be compared.
    glm::vec2 p = UIHelper::CanvasPosition(ring->GetTransform().Position(),
                                           *Find("Canvas").GetComponent<engine::RectTransform>());
    glm::vec2 at = hand.GetComponent<engine::RectTransform>()->AnchoredPosition();
    EXPECT_LE(glm::distance(at, p), 41.0f) << "sliding from the ring by at most its distance";

    // The level is running by now, so the tap is a throw, and the hand and marker must be gone
    // within its two frames.
    Tap({270, 300}); // the first throw
    EXPECT_FALSE(hand.ActiveSelf());
    EXPECT_FALSE(marker.ActiveSelf());
    // Waits longer than the 90 frames the hand needed to appear, so a hand that came back on the
    // same timing would be seen.
    Frames(120);
    EXPECT_FALSE(hand.ActiveSelf()) << "and it stays away";

    InGameScreen::instance->Win();
    Frames(20);
    Tap(ScreenPoint("Canvas/VictoryScreen/Panel/NoThanksButton"));
    Frames(10);
    ASSERT_EQ(MenuScreen::instance->levelLabel->text, "LEVEL 2");
    Tap({270, 150});
    Frames(90);
    EXPECT_FALSE(hand.ActiveSelf()) << "level 2 has no guide";
}

TEST_F(ShippedInterfaceTest, LosingTheScreenPausesHoldsTheControlsAndATapResumesOnceItIsBack) {
    int shots = 0;
    Asset<Vector3EventSO>("channels/shoot").Event().AddListener(engine::Callback<glm::vec3>::Free([&](glm::vec3) {
        ++shots;
    }));
    auto& overlay = Find("Canvas/PauseOverlay");
    Tap({270, 150});
    ASSERT_EQ(starts, 1);
    // Drops anything counted while the level was being started, so the later checks speak only of
    // the taps and keys of the pause.
    shots = 0;
    next = [](engine::InputState& s) { s.LoseFocus(); };
    Frames(1);
    EXPECT_TRUE(overlay.ActiveSelf());
    // The scaled clock stands still while frames go on running, which is why taps and keys are
    // still handled during the pause.
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    Tap({270, 150});
    EXPECT_TRUE(PauseController::instance->Paused()) << "no resuming without the screen";
    next = [](engine::InputState& s) { s.GainFocus(); };
    Frames(1);
    EXPECT_TRUE(overlay.ActiveSelf()) << "back on the screen, still waiting for a tap";
    Tap({270, 150});
    EXPECT_FALSE(PauseController::instance->Paused());
    EXPECT_FALSE(overlay.ActiveSelf());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(shots, 0) << "no tap of the pause threw a ball";

    // Press and release go in separate frames, as with a tap. Called twice, the first press pauses
    // and the second resumes.
    auto escape = [&] {
        next = [](engine::InputState& s) { s.KeyDown("escape"); };
        Frames(1);
        next = [](engine::InputState& s) { s.KeyUp("escape"); };
        Frames(1);
    };
    escape();
    EXPECT_TRUE(PauseController::instance->Paused());
    escape();
    EXPECT_FALSE(PauseController::instance->Paused());
    EXPECT_EQ(shots, 0);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// The opposite of the case above: with the settings popup open, the same key press must leave the
// game unpaused.
TEST_F(ShippedInterfaceTest, EscapeOverAPopupIsThePopupsAndNotAPause) {
    Tap(ScreenPoint("Canvas/MenuScreen/SettingsButton"));
    // The extra frames let the queued popup come up before Escape is pressed.
    Frames(2);
    ASSERT_TRUE(Find("Canvas/Popups/SettingsPopup").ActiveSelf());
    next = [](engine::InputState& s) { s.KeyDown("escape"); };
    Frames(1);
    EXPECT_FALSE(PauseController::instance->Paused());
}

TEST_F(ShippedInterfaceTest, ADragAcrossTheScreenReachesTheDiagnosticLog) {
    next = [](engine::InputState& s) { s.PointerDown({100, 500}); };
    Frames(1);
    // Ten moves of 30 px, from 130 to 400, make a drag of 300 px to the right in all. The height
    // stays at 500, so the direction is beyond doubt.
    for (float x = 130; x <= 400; x += 30) {
        next = [x](engine::InputState& s) { s.PointerMove({x, 500}); };
        Frames(1);
    }
    next = [](engine::InputState& s) { s.PointerUp({400, 500}); };
    Frames(1);
    EXPECT_TRUE(log.HasInfo("SWIPE Right"));
}

} // namespace
