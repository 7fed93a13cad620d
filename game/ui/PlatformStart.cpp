#include "game/ui/PlatformStart.h"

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
    if (!model || !levels.LevelRoot() || model->PlatformCount() <= _platform) return;
    Player* player = levels.LevelRoot()->GetComponentInChildren<Player>();
    if (!player) return;
    _startEvent->Invoke();
    player->LandOn(_platform);
    _startEvent = nullptr;
    Object().GetScene().Destroy(Object());
}

} // namespace hoophop
