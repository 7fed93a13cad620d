#include "game/ui/PlatformStart.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/combat/Player.h"
#include "game/play/LevelManager.h"
#include "game/ui/MenuScreen.h"
#include "game/ui/PlaytimeController.h"

namespace hoophop {

void PlatformStart::Begin(size_t platform, VoidEventSO& startEvent) {
    _platform = platform;
    _startEvent = &startEvent;
}

void PlatformStart::OnUpdate() {
    if (!_startEvent) return;
    // The run starts from the menu, as a player's does: a start before the screens are up would
    // leave them showing the menu over play.
    auto* controller = PlaytimeController::instance.Get();
    auto* menu = controller ? dynamic_cast<MenuScreen*>(controller->currentScreen.Get()) : nullptr;
    if (!menu || !menu->Object().ActiveInHierarchy()) return;
    LevelManager& levels = LevelManager::Instance();
    LevelModel* model = levels.CurrentLevelModel();
    if (!model || !levels.LevelRoot() || !levels.CurrentLevelData()) return;
    // A level with fewer platforms than asked for (its content changed under a live reload)
    // starts on its finish platform once it stands whole.
    const bool whole = model->PlatformCount() == levels.CurrentLevelData()->Platforms.size() + 2;
    const size_t platform = whole ? std::min(_platform, model->PlatformCount() - 1) : _platform;
    if (model->PlatformCount() <= platform) return;
    Player* player = levels.LevelRoot()->GetComponentInChildren<Player>();
    if (!player) return;
    _startEvent->Invoke();
    player->LandOn(platform);
    _startEvent = nullptr;
    Object().GetScene().Destroy(Object());
}

} // namespace hoophop
