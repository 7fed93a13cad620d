/*
 * Creation either activates a social SDK that is already up or starts it and leaves the same
 * activation to InitCallback. Completions go out only while the SDK reports itself initialised; an
 * earlier one is dropped, not queued.
 */
#include "game/services/FacebookManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/time/Time.h"

namespace hoophop {

void FacebookManager::OnCreate() {
    Manager<FacebookManager>::OnCreate();
    auto& social = engine::Platform::Social();
    if (social.IsInitialized()) {
        // This path never calls Init, so the activation steps of InitCallback are repeated here.
        social.ActivateApp();
        social.SetAdvertiserTrackingEnabled(true);
        return;
    }
    // The SDK may call back after this component is gone; the handle makes that harmless.
    engine::Handle<FacebookManager> self(this);
    social.Init(
        [self] {
            if (self) self->InitCallback();
        },
        [self](bool shown) {
            if (self) self->OnHideGame(shown);
        });
}

void FacebookManager::InitCallback() {
    auto& social = engine::Platform::Social();
    if (social.IsInitialized()) {
        social.ActivateApp();
        social.SetAdvertiserTrackingEnabled(true);
    } else {
        engine::Log::Info("Failed to initialise the social SDK");
    }
}

// A time scale of 0 stops scaled time while the game is hidden; showing it again always sets 1.
void FacebookManager::OnHideGame(bool isGameShown) { engine::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f); }

void FacebookManager::RegisterCompletion(int level) {
    // The doubled braces make a JSON object rather than an array: level 7 gives {"fb_level":7}.
    nlohmann::json parameters = {{LEVEL_PARAMETER, level}};
    auto& social = engine::Platform::Social();
    if (social.IsInitialized()) social.LogAppEvent(LEVEL_ACHIEVED, std::nullopt, parameters);
}

} // namespace hoophop
