#include "game/GameSeam.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/TweenPlayer.h"
#include "engine/audio/AudioItem.h"
#include "engine/core/RectTransform.h"
#include "engine/loop/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/RagdollController.h"
#include "engine/physics/RagdollLimbSensor.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Platform.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SceneCamera.h"
#include "engine/render/SceneLight.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"
#include "game/combat/CameraManager.h"
#include "game/combat/Enemy.h"
#include "game/combat/EnemyDetector.h"
#include "game/combat/GroundFollower.h"
#include "game/combat/Hoop.h"
#include "game/combat/InputManager.h"
#include "game/combat/LoseHoop.h"
#include "game/combat/Player.h"
#include "game/combat/WinHoop.h"
#include "game/feedback/CameraShake.h"
#include "game/feedback/CameraShakeReceiver.h"
#include "game/feedback/CameraShakeUI.h"
#include "game/feedback/CoinFeedback.h"
#include "game/feedback/CoinManager.h"
#include "game/feedback/CoinWidget.h"
#include "game/feedback/EffectsController.h"
#include "game/feedback/FeedbackEvents.h"
#include "game/feedback/MissFeedback.h"
#include "game/feedback/SoundManager.h"
#include "game/feedback/SoundPitchUpdator.h"
#include "game/feedback/TextManager.h"
#include "game/feedback/TextPool.h"
#include "game/feedback/TextPrefab.h"
#include "game/feedback/TimeManager.h"
#include "game/feedback/TrainCamera.h"
#include "game/feedback/VibrationManager.h"
#include "game/foundation/channels/GameStateEventSO.h"
#include "game/foundation/channels/LevelDataEventSO.h"
#include "game/foundation/channels/Vector3EventSO.h"
#include "game/foundation/channels/VoidEventSO.h"
#include "game/foundation/constants/Layers.h"
#include "game/foundation/helpers/ContactEventBinding.h"
#include "game/foundation/helpers/TriggerColliderActions.h"
#include "game/level/DataManager.h"
#include "game/level/FinishPlatform.h"
#include "game/level/GameData.h"
#include "game/level/Projectile.h"
#include "game/play/CameraFraming.h"
#include "game/play/LevelManager.h"
#include "game/play/ObstructionFader.h"
#include "game/ui/PlatformStart.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/FacebookManager.h"
#include "game/services/GAInit.h"
#include "game/tools/ScreenshotResolutions.h"
#include "game/ui/AdManager.h"
#include "game/ui/AlertPopup.h"
#include "game/ui/ChaserGuide.h"
#include "game/ui/EnableCalls.h"
#include "game/ui/FailedScreen.h"
#include "game/ui/InGameScreen.h"
#include "game/ui/InGameUIChecker.h"
#include "game/ui/MenuScreen.h"
#include "game/ui/PauseController.h"
#include "game/ui/PlaytimeController.h"
#include "game/ui/PopupManager.h"
#include "game/ui/RewardVideoButton.h"
#include "game/ui/RewardedVideoPopup.h"
#include "game/ui/SettingsPopup.h"
#include "game/ui/SettingsWidget.h"
#include "game/ui/SwipeDetector.h"
#include "game/ui/SwipeLogger.h"
#include "game/ui/TMPColorAnimation.h"
#include "game/ui/TutorialGuide.h"
#include "game/ui/TutorialHand.h"
#include "game/ui/TutorialMovement.h"
#include "game/ui/URLButton.h"
#include "game/ui/UiPopup.h"
#include "game/ui/UpdateUIPosition.h"
#include "game/ui/VictoryRewardOffer.h"
#include "game/ui/VictoryScreen.h"

namespace hoophop {

void RegisterGameTypes(engine::TypeRegistry& r) {
    // Engine components.
    r.Register<engine::Animator>();
    r.Register<engine::TweenPlayer>();
    r.Register<engine::RectTransform>();
    r.Register<engine::SceneCamera>();
    r.Register<engine::SceneLight>();
    r.Register<engine::CanvasGroup>();
    r.Register<engine::Canvas>();
    r.Register<engine::Image>();
    r.Register<engine::Button>();
    r.Register<engine::EventSystem>();
    r.Register<engine::Text>();
    r.Register<engine::SafeArea>();
    r.Register<engine::BoxCollider>();
    r.Register<engine::SphereCollider>();
    r.Register<engine::CapsuleCollider>();
    r.Register<engine::Rigidbody>();
    r.Register<engine::RagdollController>();
    r.Register<engine::PhysicsSettings>();
    r.Register<engine::RagdollLimbSensor>();
    r.Register<engine::MeshRenderer>();
    r.Register<engine::ParticleSystem>();
    r.Register<engine::WorldText>();
    // Game components.
    r.Register<PlaytimeController>();
    r.Register<DataManager>();
    r.Register<CameraManager>();
    r.Register<CameraFraming>();
    r.Register<ObstructionFader>();
    r.Register<TriggerColliderActions>();
    r.Register<LevelManager>();
    r.Register<Platform>();
    r.Register<FinishPlatform>();
    r.Register<ContactEventBinding>();
    r.Register<Player>();
    r.Register<InputManager>();
    r.Register<Projectile>();
    r.Register<WinHoop>();
    r.Register<LoseHoop>();
    r.Register<Hoop>();
    r.Register<Enemy>();
    r.Register<EnemyDetector>();
    r.Register<GroundFollower>();
    r.Register<VibrationManager>();
    r.Register<SoundManager>();
    r.Register<SoundPitchUpdator>();
    r.Register<TimeManager>();
    r.Register<CameraShake>();
    r.Register<CameraShakeUI>();
    r.Register<CameraShakeReceiver>();
    r.Register<TrainCamera>();
    r.Register<EffectsController>();
    r.Register<TextManager>();
    r.Register<TextPool>();
    r.Register<TextPrefab>();
    r.Register<FeedbackEvents>();
    r.Register<MissFeedback>();
    r.Register<CoinManager>();
    r.Register<CoinWidget>();
    r.Register<CoinFeedback>();
    r.Register<AnalyticsManager>();
    r.Register<FacebookManager>();
    r.Register<GAInit>();
    r.Register<MenuScreen>();
    r.Register<InGameScreen>();
    r.Register<InGameUIChecker>();
    r.Register<VictoryScreen>();
    r.Register<FailedScreen>();
    r.Register<UiPopup>();
    r.Register<PopupManager>();
    r.Register<SettingsPopup>();
    r.Register<SettingsWidget>();
    r.Register<RewardedVideoPopup>();
    r.Register<AlertPopup>();
    r.Register<RewardVideoButton>();
    r.Register<VictoryRewardOffer>();
    r.Register<EnableCalls>();
    r.Register<TutorialHand>();
    r.Register<TutorialMovement>();
    r.Register<TutorialGuide>();
    r.Register<ChaserGuide>();
    r.Register<SwipeDetector>();
    r.Register<SwipeLogger>();
    r.Register<UpdateUIPosition>();
    r.Register<TMPColorAnimation>();
    r.Register<URLButton>();
    r.Register<AdManager>();
    r.Register<PauseController>();
    // Data assets.
    r.Register<VoidEventSO>();
    r.Register<GameStateEventSO>();
    r.Register<LevelDataEventSO>();
    r.Register<Vector3EventSO>();
    r.Register<GameData>();
    r.Register<GameplayData>();
    r.Register<WeaponsData>();
    r.Register<ScreenshotResolutions>();
    r.Register<LevelsData>();
    r.Register<LevelData>();
    r.Register<engine::MaterialAsset>();
    r.Register<engine::AudioItem>();
}

engine::TypeRegistry& GameTypeRegistry() {
    static engine::TypeRegistry registry;
    static bool filled = false;
    if (!filled) {
        RegisterGameTypes(registry);
        filled = true;
    }
    return registry;
}

int LayerByName(const std::string& name) { return Layers::NameToLayer(name.c_str()); }

bool ListenToChannel(engine::AssetDatabase& content, const char* channel, std::function<void()> listener) {
    auto* found = dynamic_cast<VoidEventSO*>(content.FindAsset(channel));
    if (!found) return false;
    found->AddListener(engine::Callback<>::Free(std::move(listener)));
    return true;
}

StartPlaces StartPlacesOf(engine::AssetDatabase& content, size_t level) {
    StartPlaces places;
    auto game = content.LoadAsset<GameData>(GAME_CONFIG);
    if (!game) return places;
    LevelsData& levels = game.value->LevelsData();
    places.levels = levels.LevelsToPlay().size();
    if (level >= places.levels) return places;
    if (LevelData* data = levels.GetLevelData(static_cast<int>(level))) places.platforms = data->Platforms.size();
    return places;
}

void SetLevelCounter(size_t level) {
    engine::Platform::Prefs().SetInt(LevelManager::LEVEL_KEY,
                                     static_cast<int>(std::min<size_t>(level, LevelManager::MAX_LEVEL)));
}

bool StartAtPlatform(engine::AssetDatabase& content, size_t platform) {
    auto* start = dynamic_cast<VoidEventSO*>(content.FindAsset(START_CHANNEL));
    if (!start) return false;
    auto& holder = engine::Engine::Current().GetScene().CreateObject("PlatformStart");
    holder.AddComponent<PlatformStart>().Begin(platform, *start);
    return true;
}

bool StartingAtPlatform() {
    auto* engine = engine::Engine::CurrentOrNull();
    return engine && engine->GetScene().FindFirstActive<PlatformStart>() != nullptr;
}

size_t CurrentPlatform() {
    if (!engine::Engine::CurrentOrNull()) return 0;
    LevelModel* model = LevelManager::Instance().CurrentLevelModel();
    return model && model->CurrentPlatform() > 0 ? static_cast<size_t>(model->CurrentPlatform()) : 0;
}

std::string CurrentScreenName() {
    auto* controller = PlaytimeController::instance.Get();
    return controller && controller->currentScreen ? controller->currentScreen->Name() : "none";
}

const void* CurrentScreenIdentity() {
    auto* controller = PlaytimeController::instance.Get();
    return controller ? static_cast<const void*>(controller->currentScreen.Get()) : nullptr;
}

} // namespace hoophop
