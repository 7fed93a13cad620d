/*
 * Keeps _paused in step with the input hold, the social service's hide callback and the overlay.
 * OnUpdate drives it from focus loss and the pause key, while authored controls reach the same
 * Pause and Resume by name. Both return early when there is nothing to change, so repeated calls
 * don't suspend or resume twice.
 */
#include "game/ui/PauseController.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "game/services/FacebookManager.h"
#include "game/ui/PopupManager.h"

namespace hoophop {

void PauseController::VisitFields(engine::FieldVisitor& v) { v("pausedOverlay", pausedOverlay); }

void PauseController::OnUpdate() {
    // The pause reads the input itself: the game's own reads are held back while it is paused.
    const engine::InputState& input = engine::Input::State();
    if (input.FocusLostThisFrame()) Pause();
    if (!input.GetKeyDown(PAUSE_KEY)) return;
    if (_paused) {
        Resume();
        return;
    }
    // With no popup manager in the scene, no popup counts as up.
    bool popupUp = PopupManager::instance && PopupManager::instance->currentPopup != nullptr;
    if (!popupUp) Pause();
}

void PauseController::Pause() {
    if (_paused) return;
    _paused = true;
    engine::Input::State().SuspendGameInput();
    FacebookManager::Instance().OnHideGame(false);
    if (pausedOverlay) pausedOverlay->SetActive(true);
    engine::Log::Info("GAME PAUSED");
}

void PauseController::Resume() {
    // If focus goes and the key is pressed in one frame, OnUpdate pauses and then calls Resume,
    // which is refused here.
    if (!_paused || !engine::Input::State().HasFocus()) return;
    _paused = false;
    engine::Input::State().ResumeGameInput();
    FacebookManager::Instance().OnHideGame(true);
    if (pausedOverlay) pausedOverlay->SetActive(false);
    engine::Log::Info("GAME RESUMED");
}

void PauseController::DescribeOperations(engine::OperationTable& t) {
    t.Add("Pause", [this] { Pause(); });
    t.Add("Resume", [this] { Resume(); });
}

} // namespace hoophop
