/*
 * Joins the game to the app and engine through free functions. Registration fills one shared
 * registry from each folder's kinds. The content functions take the loaded database and look
 * assets up in it, while the run functions work on the current engine's scene and the game's
 * services. For a start at a chosen platform, SetLevelCounter comes before the scene loads,
 * StartAtPlatform once there is a scene, and StartingAtPlatform then tells whether the start is
 * still pending.
 */
#include "game/GameSeam.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/kinds/EngineKinds.h"
#include "engine/loop/Engine.h"
#include "engine/platform/Platform.h"
#include "game/combat/CombatKinds.h"
#include "game/feedback/FeedbackKinds.h"
#include "game/foundation/FoundationKinds.h"
#include "game/foundation/channels/VoidEventSO.h"
#include "game/foundation/constants/Layers.h"
#include "game/level/GameData.h"
#include "game/level/LevelData.h"
#include "game/level/LevelKinds.h"
#include "game/level/LevelModel.h"
#include "game/level/LevelsData.h"
#include "game/play/LevelManager.h"
#include "game/play/PlayKinds.h"
#include "game/services/ServiceKinds.h"
#include "game/tools/ToolKinds.h"
#include "game/ui/PlatformStart.h"
#include "game/ui/PlaytimeController.h"
#include "game/ui/ScreenKinds.h"

namespace hoophop {

void RegisterGameTypes(engine::TypeRegistry& r) {
    // Each folder registers its own kinds, beside the code that declares them.
    RegisterFoundationKinds(r);
    RegisterLevelKinds(r);
    RegisterCombatKinds(r);
    RegisterPlayKinds(r);
    RegisterFeedbackKinds(r);
    RegisterServiceKinds(r);
    RegisterScreenKinds(r);
    RegisterToolKinds(r);
}

engine::TypeRegistry& GameTypeRegistry() {
    // process-wide: the kinds the game's code defines, filled once, the same for every game
    static engine::TypeRegistry registry;
    static bool filled = false;
    // The flag makes later calls return the same registry without registering the kinds a second
    // time.
    if (!filled) {
        engine::RegisterEngineKinds(registry);
        RegisterGameTypes(registry);
        filled = true;
    }
    return registry;
}

int LayerByName(const std::string& name) { return Layers::NameToLayer(name.c_str()); }

bool ListenToChannel(engine::AssetDatabase& content, const char* channel, std::function<void()> listener) {
    auto* found = dynamic_cast<VoidEventSO*>(content.FindAsset(channel));
    // The cast also gives null for an asset of another type, so a channel that carries an argument
    // is refused like an absent one.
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
    // The level count is already set here, so a level past the end returns the count with
    // platforms left empty. The check also bounds the index before it is cast to int.
    if (level >= places.levels) return places;
    if (LevelData* data = levels.GetLevelData(static_cast<int>(level))) places.platforms = data->Platforms.size();
    return places;
}

void SetLevelCounter(size_t level) {
    // The clamp is done in size_t before the cast, so a huge level becomes MAX_LEVEL and not a
    // negative int.
    engine::Platform::Prefs().SetInt(LevelManager::LEVEL_KEY,
                                     static_cast<int>(std::min<size_t>(level, LevelManager::MAX_LEVEL)));
}

bool StartAtPlatform(engine::AssetDatabase& content, size_t platform) {
    auto* start = dynamic_cast<VoidEventSO*>(content.FindAsset(START_CHANNEL));
    // Checked before the object is created, so a failed call leaves nothing behind in the scene.
    if (!start) return false;
    auto& holder = engine::Engine::Current().GetScene().CreateObject("PlatformStart");
    holder.AddComponent<PlatformStart>().Begin(platform, *start);
    return true;
}

bool StartingAtPlatform() {
    auto* engine = engine::Engine::CurrentOrNull();
    // The pending start is the active PlatformStart component itself; no separate flag has to be
    // kept in step with it.
    return engine && engine->GetScene().FindFirstActive<PlatformStart>() != nullptr;
}

size_t CurrentPlatform() {
    // Tested first because LevelManager::Instance() may create its scene object, which needs a
    // running engine.
    if (!engine::Engine::CurrentOrNull()) return 0;
    LevelModel* model = LevelManager::Instance().CurrentLevelModel();
    // A negative index would turn into a huge size_t, so -1 is reported as 0, as is a missing
    // model.
    return model && model->CurrentPlatform() > 0 ? static_cast<size_t>(model->CurrentPlatform()) : 0;
}

std::string CurrentScreenName() {
    auto* controller = PlaytimeController::instance.Get();
    return controller && controller->currentScreen ? controller->currentScreen->Name() : "none";
}

const void* CurrentScreenIdentity() {
    auto* controller = PlaytimeController::instance.Get();
    // The address serves only for comparison; callers can't reach the screen through it.
    return controller ? static_cast<const void*>(controller->currentScreen.Get()) : nullptr;
}

} // namespace hoophop
