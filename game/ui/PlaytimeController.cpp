/*
 * Turns four incoming channels into state changes, each with its screen. Every handler announces
 * the new state first and shows the matching window last, with the analytics and vibration calls
 * in between where the state has them. The listeners are added at creation and removed at
 * destruction, and the first menu is opened at start.
 */
#include "game/ui/PlaytimeController.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Platform.h"
#include "game/feedback/VibrationManager.h"
#include "game/play/LevelManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/FailedScreen.h"
#include "game/ui/InGameScreen.h"
#include "game/ui/MenuScreen.h"
#include "game/ui/VictoryScreen.h"

namespace hoophop {

static constexpr int TARGET_FRAME_RATE = 60;

void PlaytimeController::OnCreate() {
    instance.Set(this);
    allScreens.clear();
    // Collected from the root of this object's hierarchy, so a window elsewhere in the scene isn't
    // listed.
    for (UiWindow* w : Object().Root().GetComponentsInChildren<UiWindow>(true)) allScreens.emplace_back(w);
    AddListeners();
}

void PlaytimeController::OnStart() {
    // Done here and not in OnCreate because MenuScreen::Show uses the level manager that the
    // menu's own OnCreate stores. The first menu comes up without a GameState::MENU announcement;
    // OnLoadMenu makes one on later returns.
    UiWindow::Show<MenuScreen>();
    engine::Engine::Current().SetTargetFrameRate(TARGET_FRAME_RATE);
}

void PlaytimeController::OnDestroy() { RemoveListeners(); }

void PlaytimeController::AddListeners() {
    _startEvent->AddListener({this, &PlaytimeController::OnStartGame});
    _dieEvent->AddListener({this, &PlaytimeController::OnFail});
    _winEvent->AddListener({this, &PlaytimeController::OnWin});
    _loadMainMenuEvent->AddListener({this, &PlaytimeController::OnLoadMenu});
}

// Must name the same four channel and handler pairs as AddListeners, or one would stay registered
// after this component is gone.
void PlaytimeController::RemoveListeners() {
    _startEvent->RemoveListener({this, &PlaytimeController::OnStartGame});
    _dieEvent->RemoveListener({this, &PlaytimeController::OnFail});
    _winEvent->RemoveListener({this, &PlaytimeController::OnWin});
    _loadMainMenuEvent->RemoveListener({this, &PlaytimeController::OnLoadMenu});
}

void PlaytimeController::OnStartGame() {
    _gameStateEvent->Invoke(GameState::INGAME);
    AnalyticsManager::Instance().RegisterStart(LevelManager::Instance().Level());
    UiWindow::Show<InGameScreen>();
}

void PlaytimeController::OnFail() {
    _gameStateEvent->Invoke(GameState::FAILED);
    AnalyticsManager::Instance().RegisterFail(LevelManager::Instance().Level());
    VibrationManager::Instance().Fail();
    UiWindow::Show<FailedScreen>();
}

void PlaytimeController::OnWin() {
    _gameStateEvent->Invoke(GameState::VICTORY);
    // Reported before NextLevel, so that analytics get the level just won and not the one that
    // follows.
    AnalyticsManager::Instance().RegisterCompletion(LevelManager::Instance().Level());
    LevelManager::Instance().NextLevel();
    VibrationManager::Instance().Victory();
    UiWindow::Show<VictoryScreen>();
}

void PlaytimeController::OnLoadMenu() {
    _gameStateEvent->Invoke(GameState::MENU);
    UiWindow::Show<MenuScreen>();
}

void PlaytimeController::DeletePrefs() { engine::Platform::Prefs().DeleteAll(); }

void PlaytimeController::VisitFields(engine::FieldVisitor& v) {
    v("_startEvent", _startEvent);
    v("_dieEvent", _dieEvent);
    v("_winEvent", _winEvent);
    v("_loadMainMenuEvent", _loadMainMenuEvent);
    v("_gameStateEvent", _gameStateEvent);
}

// Called by name, the handlers run directly: the channels they answer are not raised, so other
// listeners on those channels hear nothing.
void PlaytimeController::DescribeOperations(engine::OperationTable& t) {
    t.Add("DeletePrefs", [this] { DeletePrefs(); });
    t.Add("OnStartGame", [this] { OnStartGame(); });
    t.Add("OnFail", [this] { OnFail(); });
    t.Add("OnWin", [this] { OnWin(); });
    t.Add("OnLoadMenu", [this] { OnLoadMenu(); });
}

} // namespace hoophop
