/*
 * Checks the haptics, analytics and social services by the lines they leave in the platform's
 * event log, and by their effect on the engine's time scale. The tests call the managers directly
 * instead of raising game channels. The social SDK is initialised through its manager, and a
 * level's completion reaches that SDK only after initialisation has succeeded. A second fixture
 * makes the initialisation fail to cover the other path.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/platform/EventLogSocial.h"
#include "engine/core/SceneObject.h"
#include "game/feedback/VibrationManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/FacebookManager.h"
#include "tests/support/GameFixture.h"

using namespace hoophop;

namespace {
struct HapticsTest : test::GameFixture {
    size_t Haptics(const char* kind) {
        size_t n = 0;
        for (const auto& l : engine::Platform::Events().Lines())
            if (l.value("sdk", "") == "haptics" && l.value("kind", "") == kind) ++n;
        return n;
    }
};
struct FailingSocialTest : test::GameFixture {
    // The flag passed to the base fixture makes the social SDK's initialisation fail, as the
    // logged message in the test below confirms.
    FailingSocialTest() : GameFixture(true) {}
};
} // namespace

TEST_F(HapticsTest, LightTapIsThrottledOnScaledTimeAndOtherKindsAreNot) {
    auto& v = VibrationManager::Instance();
    Frames(2);
    // At 1/60 s a frame, a tap is refused after two frames (0.033 s) and accepted after four
    // (0.067 s), so the delay must lie between the two.
    v.SmallVibration();
    v.SmallVibration();
    EXPECT_EQ(Haptics("light"), 1u);
    v.MediumVibration(); // plays at once, does not arm the delay
    EXPECT_EQ(Haptics("medium"), 1u);
    Frames(2); // 0.033 s later
    v.SmallVibration();
    EXPECT_EQ(Haptics("light"), 1u);
    Frames(2); // 0.067 s after the first
    v.SmallVibration();
    EXPECT_EQ(Haptics("light"), 2u);
    engine.GetTime().setTimeScale(0.0f);
    Frames(30);
    v.SmallVibration(); // the delay does not run down while time stands still
    EXPECT_EQ(Haptics("light"), 2u);
}

TEST_F(HapticsTest, VibrationOffPlaysNothingAndDoesNotArmTheDelay) {
    auto& v = VibrationManager::Instance();
    v.ToggleVibration();
    // Calling through member pointers puts all five kinds through the same check, so none can skip
    // the vibration setting unnoticed.
    for (auto play : {&VibrationManager::SmallVibration, &VibrationManager::MediumVibration,
                      &VibrationManager::StrongVibration, &VibrationManager::Victory, &VibrationManager::Fail})
        (v.*play)();
    EXPECT_TRUE(engine::Platform::Events().Lines().empty());
    EXPECT_LE(v.CurrentDelay(), 0.0f);
    v.ToggleVibration();
    // No frame runs in between, so this tap would be refused if one of the silent calls had armed
    // the delay.
    v.SmallVibration();
    EXPECT_EQ(Haptics("light"), 1u);
}

TEST_F(HapticsTest, StartFailAndWinOfOneLevelCarryTheSameNumber) {
    engine::Platform::Prefs().SetInt("Level", 4);
    FacebookManager::Instance(); // initialises the social SDK
    auto& a = AnalyticsManager::Instance();
    a.RegisterStart(4);
    a.RegisterFail(4);
    a.RegisterCompletion(4);
    std::vector<std::string> progress;
    int social = 0;
    for (const auto& l : engine::Platform::Events().Lines()) {
        // Analytics lines are picked by their status key. The progression is stored as a string
        // there, while the social event carries the level as a number.
        if (l.value("sdk", "") == "analytics" && l.contains("status"))
            progress.push_back(l["status"].get<std::string>() + " " + l["progression"].get<std::string>());
        if (l.value("event", "") == "fb_mobile_level_achieved") {
            ++social;
            EXPECT_EQ(l["params"]["fb_level"], 4);
        }
    }
    EXPECT_EQ(progress, (std::vector<std::string>{"start 4", "fail 4", "complete 4"}));
    // Start and fail send no social event; the single one comes from the completion.
    EXPECT_EQ(social, 1);
}

TEST_F(HapticsTest, SocialHideCallbackFreezesAndResumesTime) {
    auto& f = FacebookManager::Instance();
    engine.GetTime().setTimeScale(0.3f);
    f.OnHideGame(false);
    EXPECT_EQ(engine.GetTime().timeScale(), 0.0f);
    f.OnHideGame(true);
    // Resuming sets the scale to 1 and does not bring back the 0.3 that was in force before the
    // pause.
    EXPECT_EQ(engine.GetTime().timeScale(), 1.0f);
}

// The SDK outlives the scene that started it (a reload, a second run in one process): the next
// scene's manager is the one its UI pauses.
TEST_F(HapticsTest, SocialHideReachesTheManagerOfALaterScene) {
    // A reference cast throws std::bad_cast if the platform's social service is of another type,
    // so the test stops here instead of using a wrong object.
    auto& social = dynamic_cast<engine::EventLogSocial&>(engine::Platform::Social());
    engine.GetScene().DestroyImmediate(FacebookManager::Instance().Object());
    // The first manager is gone, so this call yields a new one, while the SDK stays initialised
    // from before.
    auto& second = FacebookManager::Instance();
    ASSERT_TRUE(social.IsInitialized());
    social.SimulateHidden(false);
    EXPECT_EQ(engine.GetTime().timeScale(), 0.0f);
    engine.GetScene().DestroyImmediate(second.Object());
    social.SimulateHidden(true); // its manager gone too: nobody to tell, nothing breaks
    // A manager still listening would have set the scale back to 1; the unchanged 0 shows that
    // nobody was told.
    EXPECT_EQ(engine.GetTime().timeScale(), 0.0f);
}

TEST_F(FailingSocialTest, FailedInitialisationIsLoggedAndCompletionsSkipTheSocialSdk) {
    FacebookManager::Instance();
    EXPECT_TRUE(log.HasInfo("Failed to initialise the social SDK"));
    AnalyticsManager::Instance().RegisterCompletion(0);
    for (const auto& l : engine::Platform::Events().Lines())
        EXPECT_NE(l.value("event", ""), "fb_mobile_level_achieved");
}
