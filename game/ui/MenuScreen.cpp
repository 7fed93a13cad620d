/*
 * Prepares the level manager at creation, then on each Show writes the level number and asks for
 * the level. Step turns input into the start event, and the channel's listeners do the rest.
 */
#include "game/ui/MenuScreen.h"

#include "engine/core/Fields.h"
#include "engine/input/Input.h"
#include "game/foundation/helpers/UIHelper.h"

namespace hoophop {

void MenuScreen::OnCreate() {
    instance.Set(this);
    _levelManager = &LevelManager::Instance();
    _levelManager->Init();
}

void MenuScreen::Show() {
    UiWindow::Show();
    levelLabel->text = "LEVEL " + LevelManager::Instance().GetLevelText();
    // Relies on OnCreate having filled _levelManager, so the menu can't be shown before it is
    // created.
    _levelManager->GoToLevel();
}

void MenuScreen::Step() {
    UiWindow::Step();
    if (!UIHelper::IsOverUI() && engine::Input::AnyKeyDown()) StartGame();
    // Unlike a press, the axis counts even over the interface.
    if (engine::Input::GetAxis("Vertical") > 0.0f) StartGame();
}

void MenuScreen::StartGame() { _startEvent->Invoke(); }

void MenuScreen::VisitFields(engine::FieldVisitor& v) {
    UiWindow::VisitFields(v);
    v("levelLabel", levelLabel);
    v("_startEvent", _startEvent);
}

void MenuScreen::DescribeOperations(engine::OperationTable& t) {
    UiWindow::DescribeOperations(t);
    t.Add("StartGame", [this] { StartGame(); });
}

} // namespace hoophop
