#include "game/services/FacebookManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/time/Time.h"

namespace hoophop {

namespace {
// The level-achieved event's parameters, made once and kept: the number changes, nothing else.
// Never destroyed: nothing of the game runs after the program's end to need it gone.
nlohmann::json& LevelParameters() {
    // process-wide: room reused by every send, whose number is written before each use
    static auto* parameters = new nlohmann::json{{FacebookManager::LEVEL_PARAMETER, 0}};
    return *parameters;
}
} // namespace

void FacebookManager::OnCreate() {
    Manager<FacebookManager>::OnCreate();
    (void)LevelParameters();
    auto& social = engine::Platform::Social();
    // The SDK may call back after this component is gone; the handle makes that harmless.
    engine::Handle<FacebookManager> self(this);
    auto onHide = [self](bool shown) {
        if (self) self->OnHideGame(shown);
    };
    if (social.IsInitialized()) {
        // Started by an earlier scene of this process: its hide callback went with that scene's
        // manager, so the SDK is handed this one's.
        social.SetHideCallback(onHide);
        social.ActivateApp();
        social.SetAdvertiserTrackingEnabled(true);
        return;
    }
    social.Init(
        [self] {
            if (self) self->InitCallback();
        },
        onHide);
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
    // Built once (OnCreate); a completion only sets its number, so a won frame allocates nothing.
    nlohmann::json& parameters = LevelParameters();
    parameters[LEVEL_PARAMETER] = level;
    auto& social = engine::Platform::Social();
    if (social.IsInitialized()) social.LogAppEvent(LEVEL_ACHIEVED, std::nullopt, parameters);
}

} // namespace hoophop
