#include "game/ui/InGameUIChecker.h"

#include "engine/core/SceneObject.h"
#include "game/ui/InGameScreen.h"
#include "game/ui/PlaytimeController.h"

namespace hoophop {

void InGameUIChecker::OnStart() {
    auto* controller = PlaytimeController::instance.Get();
    if (!controller) return;
    controller->onScreenLoaded.Register({this, &InGameUIChecker::CheckUI});
    CheckUI(controller->currentScreen.Get());
}

void InGameUIChecker::CheckUI(UiWindow* screen) { Object().SetActive(dynamic_cast<InGameScreen*>(screen) != nullptr); }

void InGameUIChecker::OnDestroy() {
    // It is the list's only listener in the game: the whole list goes.
    if (auto* controller = PlaytimeController::instance.Get()) controller->onScreenLoaded.UnregisterAll();
}

} // namespace hoophop
