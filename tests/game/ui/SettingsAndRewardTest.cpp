// The settings popup and the fold-out settings widget (shared vibration and sound switches, each
// with its own icons), the advert manager's rewarded video with its stand-in popup, and the reward button's
// icons that follow the video's availability.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/FieldAccess.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Platform.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/feedback/SoundManager.h"
#include "game/feedback/VibrationManager.h"
#include "game/foundation/channels/GameStateEventSO.h"
#include "game/ui/AdManager.h"
#include "game/ui/PopupManager.h"
#include "game/ui/RewardVideoButton.h"
#include "game/ui/RewardedVideoPopup.h"
#include "game/ui/SettingsPopup.h"
#include "game/ui/SettingsWidget.h"
#include "tests/support/GameFixture.h"

using namespace hoophop;

namespace {

// Builds a small menu scene by hand and drives its popups, switches and rewarded videos through
// direct calls and simulated frames. Build has to run before the scene pointers are used, since
// they are null until then, and its flag decides whether the game counts as running in the editor.
// Popups pass through PopupManager's queue and show a frame after they are asked for. The settings
// popup and the widget meet in the shared vibration and sound managers, while the reward button
// follows AdManager. Results are read from icon paths, transforms, the log, the preferences and
// the list of rewards paid.
constexpr const char* ON_ICON = "ui/vibration_on.png";
constexpr const char* OFF_ICON = "ui/vibration_off.png";
constexpr const char* SOUND_ON_ICON = "ui/sound_on.png";
constexpr const char* SOUND_OFF_ICON = "ui/sound_off.png";

// The raw pointers refer to objects and components owned by the scene, so they are good only until
// a test destroys what they point to.
struct MenusScene : test::GameFixture {
    VibrationManager* vibration = nullptr;
    SoundManager* sound = nullptr;
    // Held by shared pointer because the widget receives only a plain pointer to it; the fixture
    // and the engine's KeepAlive both keep it alive.
    std::shared_ptr<GameStateEventSO> gameState = std::make_shared<GameStateEventSO>();
    AdManager* ads = nullptr;
    PopupManager* popups = nullptr;
    SettingsPopup* settings = nullptr;
    RewardedVideoPopup* video = nullptr;
    SettingsWidget* widget = nullptr;
    engine::TweenPlayer* panel = nullptr;
    RewardVideoButton* rewardButton = nullptr;
    engine::SceneObject *watchIcon = nullptr, *loadingIcon = nullptr;

    // The game runs inside the editor, or on a device (the default of the in-memory services).
    void RunInEditor(bool editor) {
        auto& s = platform.Services();
        // The replacement is built over the events object already in the services, so only the
        // editor flag changes.
        s.app = std::make_unique<engine::AppServices>(*s.events, editor);
    }

    // Makes a popup on an object that starts inactive, as a popup waiting to be shown should, and
    // wires its canvas group before it is first shown. The reference returned belongs to the
    // scene.
    template <class P>
    P& Popup(const char* name, engine::SceneObject& parent) {
        auto& o = engine.GetScene().CreateObject(name, &parent, false);
        auto& p = o.AddComponent<P>();
        p.canvasGroup = &o.AddComponent<engine::CanvasGroup>();
        return p;
    }

    void Build(bool editor) {
        RunInEditor(editor);
        auto& scene = engine.GetScene();
        // The root stays inactive while components are added and their references filled in, so
        // nothing below it starts half wired. Switching it on at the end starts the whole tree at
        // once.
        auto& root = scene.CreateObject("Game", nullptr, false);
        vibration = &scene.CreateObject("VibrationManager", &root).AddComponent<VibrationManager>();
        sound = &scene.CreateObject("SoundManager", &root).AddComponent<SoundManager>();
        ads = &scene.CreateObject("AdManager", &root).AddComponent<AdManager>();
        auto& holder = scene.CreateObject("Popups", &root);
        popups = &holder.AddComponent<PopupManager>();
        settings = &Popup<SettingsPopup>("SettingsPopup", holder);
        settings->vibrationIcon = &scene.CreateObject("Icon", &settings->Object()).AddComponent<engine::Image>();
        settings->vibrationOn.path = ON_ICON;
        settings->vibrationOff.path = OFF_ICON;
        settings->soundIcon = &scene.CreateObject("SoundIcon", &settings->Object()).AddComponent<engine::Image>();
        settings->soundOn.path = SOUND_ON_ICON;
        settings->soundOff.path = SOUND_OFF_ICON;
        video = &Popup<RewardedVideoPopup>("RewardedVideoPopup", holder);

        auto& widgetObject = scene.CreateObject("SettingsWidget", &root);
        widget = &widgetObject.AddComponent<SettingsWidget>();
        panel = &widgetObject.AddComponent<engine::TweenPlayer>();
        // The panel slides from 0 down to -200 in 0.25 s. The tests wait 0.5 s, which is 30 frames
        // and twice the length, so the slide is at its end whichever way it plays.
        engine::Tween slide;
        slide.property = engine::TweenKind::LocalPosition;
        slide.from = {0, 0, 0, 0};
        slide.to = {0, -200, 0, 0};
        slide.duration = 0.25f;
        panel->tweens.push_back(slide);
        widget->tweenAnimator = panel;
        widget->vibrationIcon = &scene.CreateObject("Icon", &widgetObject).AddComponent<engine::Image>();
        widget->vibrationOn.path = ON_ICON;
        widget->vibrationOff.path = OFF_ICON;
        widget->soundIcon = &scene.CreateObject("SoundIcon", &widgetObject).AddComponent<engine::Image>();
        widget->soundOn.path = SOUND_ON_ICON;
        widget->soundOff.path = SOUND_OFF_ICON;
        engine.KeepAlive(gameState);
        // The field is set by its name as text, so the compiler will not notice if the widget's
        // field is renamed; the string here has to change with it.
        engine::SetField(*widget, "_gameStateEvent", gameState.get());

        auto& button = scene.CreateObject("RewardButton", &root);
        button.AddComponent<engine::Button>();
        rewardButton = &button.AddComponent<RewardVideoButton>();
        watchIcon = &scene.CreateObject("Watch", &button);
        loadingIcon = &scene.CreateObject("Loading", &button);
        rewardButton->watchAdIcon = watchIcon;
        rewardButton->loadingAdIcon = loadingIcon;
        // Everything is wired by now. The one frame that follows lets the components do their
        // first-frame work before a test looks at them.
        root.SetActive(true);
        Frames(1);
    }

    std::string PopupIcon() const { return settings->vibrationIcon->sprite.path; }
    std::string WidgetIcon() const { return widget->vibrationIcon->sprite.path; }
    // Both halves are needed: Close clears currentPopup at once while the object stays active for
    // its fade, so being active does not by itself mean being the popup in charge.
    bool Up(const UiPopup& p) const { return popups->currentPopup == &p && p.Object().ActiveSelf(); }
    // Lets the popup manager show what is queued.
    void OpenQueued() { Frames(1); }
    // Runs scaled seconds on the 60 Hz simulated clock.
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s * 60.0f))); }
};

struct SettingsTest : MenusScene {};

// The setting starts off, the opposite of the default, so the off icon can appear only if the
// popup reads the manager when it opens.
TEST_F(SettingsTest, PopupShowsTheCurrentSettingAndTwoTogglesComeBackToIt) {
    Build(false);
    vibration->useVibration = false;
    settings->AddPopupToQueue();
    EXPECT_FALSE(Up(*settings)) << "queued popups open on the next frame";
    OpenQueued();
    ASSERT_TRUE(Up(*settings));
    EXPECT_EQ(PopupIcon(), OFF_ICON);

    settings->ToggleVibration();
    EXPECT_TRUE(vibration->useVibration);
    EXPECT_EQ(PopupIcon(), ON_ICON);
    settings->ToggleVibration();
    EXPECT_FALSE(vibration->useVibration);
    EXPECT_EQ(PopupIcon(), OFF_ICON);

    // Close gives up the current place and leaves the queue empty within the call, without waiting
    // for the fade.
    settings->Close();
    EXPECT_EQ(popups->currentPopup, nullptr);
    EXPECT_TRUE(popups->popupQueue.empty());
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(SettingsTest, WidgetOpensThenClosesShowingTheSettingsAsTheyAre) {
    Build(false);
    EXPECT_EQ(WidgetIcon(), ON_ICON);
    // The open flag changes inside the call, while the position needs frames to follow. That is
    // why the flag is checked at once and the transform after half a second.
    widget->ToggleSettings();
    EXPECT_TRUE(widget->open);
    EXPECT_EQ(WidgetIcon(), ON_ICON);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(widget->GetTransform().LocalPosition().y, -200.0f) << "played open";

    widget->ToggleSettings();
    EXPECT_FALSE(widget->open);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(widget->GetTransform().LocalPosition().y, 0.0f) << "rewound closed";
}

namespace {
// Plain function pointers let a single test body serve both switches. The setting is read from the
// shared manager, and the two icon readers tell what each side displays.
struct SwitchCase {
    const char* name;
    void (*popupToggle)(MenusScene&);
    void (*widgetToggle)(MenusScene&);
    bool (*setting)(MenusScene&);
    std::string (*popupIcon)(MenusScene&);
    std::string (*widgetIcon)(MenusScene&);
    const char *on, *off;
};
struct SwitchTest : MenusScene, ::testing::WithParamInterface<SwitchCase> {};
} // namespace

// A switch turned on either side shows on the other by the next frame, whichever is up.
TEST_P(SwitchTest, AToggleOnEitherSideShowsOnBothByTheNextFrame) {
    const SwitchCase& c = GetParam();
    Build(false);
    // The panel is unfolded and the popup is up together, so both icons are live when the switch
    // is pressed.
    widget->ToggleSettings();
    settings->AddPopupToQueue();
    OpenQueued();
    c.popupToggle(*this);
    EXPECT_FALSE(c.setting(*this)) << "one shared setting";
    EXPECT_EQ(c.popupIcon(*this), c.off);
    // The side that was pressed is right at once; the other side needs a frame to catch up.
    Frames(1);
    EXPECT_EQ(c.widgetIcon(*this), c.off);

    c.widgetToggle(*this);
    EXPECT_TRUE(c.setting(*this));
    EXPECT_EQ(c.widgetIcon(*this), c.on);
    Frames(1);
    EXPECT_EQ(c.popupIcon(*this), c.on);
    // Off in play, then on in the menu's popup with the panel folded in: the panel shows it on.
    c.widgetToggle(*this);
    // The setting is on when this part begins. The widget's toggle turns it off, the panel folds
    // in, and the popup's toggle turns it on again. The icon is then checked straight after
    // unfolding, with no frame in between, so it must not show the stale off state.
    widget->ToggleSettings();
    c.popupToggle(*this);
    Frames(1);
    widget->ToggleSettings();
    EXPECT_EQ(c.widgetIcon(*this), c.on);
}

INSTANTIATE_TEST_SUITE_P(
    Switches, SwitchTest,
    ::testing::Values(
        SwitchCase{"Vibration", [](MenusScene& m) { m.settings->ToggleVibration(); },
                   [](MenusScene& m) { m.widget->ToggleVibration(); },
                   [](MenusScene& m) { return m.vibration->useVibration; },
                   [](MenusScene& m) { return m.settings->vibrationIcon->sprite.path; },
                   [](MenusScene& m) { return m.widget->vibrationIcon->sprite.path; }, ON_ICON, OFF_ICON},
        SwitchCase{"Sound", [](MenusScene& m) { m.settings->ToggleSound(); },
                   [](MenusScene& m) { m.widget->ToggleSound(); },
                   [](MenusScene& m) { return m.sound->UseSound(); },
                   [](MenusScene& m) { return m.settings->soundIcon->sprite.path; },
                   [](MenusScene& m) { return m.widget->soundIcon->sprite.path; }, SOUND_ON_ICON, SOUND_OFF_ICON}),
    [](const auto& info) { return std::string(info.param.name); });

// The sound switch is kept in the save and mutes the audio player; a new sound manager (a new
// run) reads it back.
TEST_F(SettingsTest, TheSoundSwitchIsKeptAndSilencesThePlayer) {
    Build(false);
    EXPECT_FALSE(audio.Muted());
    settings->ToggleSound();
    EXPECT_TRUE(audio.Muted());
    // The fallback of -1 is a value the switch does not store, so reading 0 proves that the off
    // state was written and not merely missing.
    EXPECT_EQ(engine::Platform::Prefs().GetInt(SoundManager::SOUND_KEY, -1), 0);
    engine.GetScene().Destroy(sound->Object());
    Frames(1);
    // Clears the mute left by the destroyed manager. When the player is found muted again below,
    // that can only come from the new manager applying the saved 0.
    audio.SetMuted(false);
    auto& again = engine.GetScene().CreateObject("SoundManager").AddComponent<SoundManager>();
    Frames(1);
    EXPECT_FALSE(again.UseSound());
    EXPECT_TRUE(audio.Muted()) << "the kept switch is heard from the start";
    again.ToggleSound();
    EXPECT_FALSE(audio.Muted());
    EXPECT_EQ(engine::Platform::Prefs().GetInt(SoundManager::SOUND_KEY, -1), 1);
}

// Every change of the game state (a new level, a restart, the end of play) folds the panel in.
TEST_F(SettingsTest, TheFoldOutClosesAtEveryChangeOfTheGameState) {
    Build(false);
    widget->ToggleSettings();
    Seconds(0.5f);
    ASSERT_TRUE(widget->open);
    // The channel closes the panel within the call as far as the flag goes; the slide back to 0
    // then takes its usual time.
    gameState->Invoke(GameState::MENU);
    EXPECT_FALSE(widget->open);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(widget->GetTransform().LocalPosition().y, 0.0f) << "rewound closed";
    // The panel is already closed here. A handler that toggled instead of closing would open it
    // again and leave it at -200.
    gameState->Invoke(GameState::INGAME);
    EXPECT_FALSE(widget->open) << "a closed panel stays closed";
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(widget->GetTransform().LocalPosition().y, 0.0f);
}

// Open plays the slide without setting the open flag. The first ToggleSettings therefore still
// sees a closed panel and takes the opening way, setting the flag, and only the second one rewinds
// to 0.
TEST_F(SettingsTest, OpenThenToggleSettingsPlaysForwardsAgainInsteadOfClosing) {
    Build(false);
    widget->Open();
    EXPECT_FALSE(widget->open) << "Open does not touch the record";
    Seconds(0.5f);
    widget->ToggleSettings();
    EXPECT_TRUE(widget->open);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(widget->GetTransform().LocalPosition().y, -200.0f) << "still open: it never closed";
    widget->ToggleSettings();
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(widget->GetTransform().LocalPosition().y, 0.0f);
}

TEST_F(SettingsTest, SwitchedOffVibrationPlaysNoVictoryHaptic) {
    Build(false);
    settings->ToggleVibration();
    vibration->Victory();
    EXPECT_TRUE(EventLines().empty());
    settings->ToggleVibration();
    vibration->Victory();
    // The lines add up over the whole test, so a total of one also confirms that the first
    // Victory, with vibration off, added none.
    ASSERT_EQ(EventLines().size(), 1u);
    EXPECT_NE(EventLines()[0].find("success"), std::string::npos) << EventLines()[0];
}

// paid collects the names in the order the rewards are called, so a test can check the order as
// well as the number.
struct RewardedVideoTest : MenusScene {
    std::vector<std::string> paid;
    engine::Callback<> Reward(const char* name) {
        // The callback is bound to the advert manager so that the log can name target and
        // operation, as in AdManager.first. The name is captured as a pointer and has to outlive
        // the callback, which the string literals passed by the tests do.
        return engine::Callback<>::Bound(ads, name, [this, name] { paid.push_back(name); }).Labelled(name);
    }
};

TEST_F(RewardedVideoTest, InTheEditorTwoRequestsArePaidOnceEachBySuccessAndTheCloseDropsNothingMore) {
    Build(true);
    // Puts the loading time at its end, which spares the test the wait of three seconds.
    ads->loadingRewardedVideo = 0.0f;
    ads->ShowRewardedVideo(Reward("first"));
    ads->ShowRewardedVideo(Reward("second"));
    EXPECT_TRUE(log.HasInfo("ShowRewardedVideo"));
    EXPECT_TRUE(log.HasInfo("TestingPopup with function AdManager.first")) << "the callback's target and operation";
    EXPECT_EQ(ads->RewardAction.Count(), 2u);
    OpenQueued();
    ASSERT_TRUE(Up(*video));

    // One success pays every waiting reward in the order asked, empties the list and starts the
    // loading time again at 3.
    video->Success();
    EXPECT_EQ(paid, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(ads->RewardAction.Count(), 0u);
    EXPECT_FLOAT_EQ(ads->loadingRewardedVideo, 3.0f) << "loading again";
    EXPECT_TRUE(video->hide) << "closing";
    // The popup was queued twice: its second showing has nothing left to pay.
    OpenQueued();
    ASSERT_TRUE(Up(*video));
    video->Success();
    EXPECT_EQ(paid.size(), 2u);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(RewardedVideoTest, FailAndAPlainCloseDropTheRewardAndLeaveTheLoadingTimeAlone) {
    Build(true);
    // The unary plus turns each lambda into a plain function pointer. Without it the two would
    // have different types and could not share one list.
    for (auto drop : {+[](RewardedVideoPopup& p) { p.Fail(); }, +[](RewardedVideoPopup& p) { p.Close(); }}) {
        // Set anew in both rounds, because the GetReward call further down starts the loading time
        // again.
        ads->loadingRewardedVideo = -1.0f;
        ads->ShowRewardedVideo(Reward("dropped"));
        OpenQueued();
        ASSERT_TRUE(Up(*video));
        drop(*video);
        EXPECT_EQ(ads->RewardAction.Count(), 0u);
        // Asking for the reward directly, after the drop, shows that it was really removed and not
        // just put off.
        ads->GetReward();
        EXPECT_TRUE(paid.empty()) << "nothing left to pay";
        // The second round queues the same popup, so the first showing has to be fully over before
        // then.
        Frames(12); // the fade
    }
}

TEST_F(RewardedVideoTest, InTheEditorTheButtonShowsLoadingForThreeScaledSecondsAfterStartAndAfterEachPay) {
    Build(true);
    EXPECT_FALSE(watchIcon->ActiveSelf());
    EXPECT_TRUE(loadingIcon->ActiveSelf());
    engine::Time::SetTimeScale(0.5f);
    // 330 frames at half speed make 2.75 s, short of the three needed. The half second at full
    // speed brings it to about 3.25 s and the video becomes available.
    Seconds(5.5f); // 2.75 s of scaled time
    EXPECT_FALSE(ads->HasRewardedVideo()) << "loading runs on scaled time";
    engine::Time::SetTimeScale(1.0f);
    Seconds(0.5f);
    EXPECT_TRUE(ads->HasRewardedVideo());
    EXPECT_TRUE(watchIcon->ActiveSelf());
    EXPECT_FALSE(loadingIcon->ActiveSelf());

    ads->GetReward(); // nothing waiting: only the loading time starts again
    EXPECT_TRUE(paid.empty());
    Frames(1);
    EXPECT_TRUE(loadingIcon->ActiveSelf());
    // 174 frames and the one before them make about 2.92 s, still loading. The 12 frames that
    // follow reach about 3.12 s, and the icons change over.
    Seconds(2.9f);
    EXPECT_FALSE(ads->HasRewardedVideo());
    Seconds(0.2f);
    EXPECT_TRUE(watchIcon->ActiveSelf());
}

TEST_F(RewardedVideoTest, OnADeviceNoVideoIsEverAvailableAndARequestIsOnlyLogged) {
    Build(false);
    // Ten seconds are well past the three of loading, so the time has run out below zero. On a
    // device that still does not make a video available, unlike in the editor.
    Seconds(10.0f);
    EXPECT_LT(ads->loadingRewardedVideo, 0.0f);
    EXPECT_FALSE(ads->HasRewardedVideo());
    EXPECT_TRUE(loadingIcon->ActiveSelf());
    EXPECT_FALSE(watchIcon->ActiveSelf());

    ads->ShowRewardedVideo(Reward("never"));
    EXPECT_TRUE(log.HasInfo("ShowRewardedVideo"));
    EXPECT_FALSE(log.HasInfo("TestingPopup with function AdManager.never"));
    EXPECT_EQ(ads->RewardAction.Count(), 0u);
    EXPECT_TRUE(popups->popupQueue.empty());
    ads->GetReward();
    EXPECT_TRUE(paid.empty());
}

// The request has to fail without keeping anything: a reward left waiting would be paid out by
// some later video that has nothing to do with it.
TEST_F(RewardedVideoTest, WithoutTheStandInPopupARequestFailsAndLeavesNothingWaiting) {
    Build(true);
    engine.GetScene().Destroy(video->Object());
    Frames(1);
    EXPECT_THROW(ads->ShowRewardedVideo(Reward("nowhere")), engine::MissingReference);
    EXPECT_EQ(ads->RewardAction.Count(), 0u);
    EXPECT_TRUE(popups->popupQueue.empty()) << "the queue stays free for the other popups";
}

TEST_F(RewardedVideoTest, WithoutAnAdvertManagerTheButtonFailsEveryFrameAndThePopupStillCloses) {
    Build(true);
    engine.GetScene().Destroy(ads->Object());
    Frames(2);
    // The test compares counts and does not expect an exact number; one more frame must add at
    // least one more error.
    size_t errors = log.Errors().size();
    EXPECT_GE(errors, 1u);
    Frames(1);
    EXPECT_GT(log.Errors().size(), errors) << "each frame";
    // With no advert manager to ask for the video, the popup is put in the queue by hand.
    popups->AddPopupToQueue(video);
    OpenQueued();
    // The close does its base part first and then looks up the manager, which throws. The hide
    // flag checked below is therefore already set and the popup can go away.
    EXPECT_THROW(video->Close(), engine::EmptyOptional);
    EXPECT_TRUE(video->hide) << "the base close has happened before the lookup fails";
}

} // namespace
