/*
 * Listens to the level-data channel from creation to destruction and lets authored controls raise
 * win or fail by name. Each level start runs StartGame, a sequence that ends at once. Win and Fail
 * change nothing here themselves: they raise their channels and leave the outcome to the
 * listeners.
 */
#include "game/ui/InGameScreen.h"

#include "engine/core/Fields.h"

namespace hoophop {

void InGameScreen::OnCreate() {
    instance.Set(this);
    AddListerners();
}

void InGameScreen::OnDestroy() { RemoveListeners(); }

void InGameScreen::AddListerners() { _levelDataEvent->AddListener({this, &InGameScreen::OnLevelStartedEvent}); }
void InGameScreen::RemoveListeners() { _levelDataEvent->RemoveListener({this, &InGameScreen::OnLevelStartedEvent}); }

void InGameScreen::OnLevelStartedEvent(LevelData*) { RunAsync(StartGame()); }

// The co_return is what makes this empty body a coroutine.
engine::Sequence InGameScreen::StartGame() { co_return; }

void InGameScreen::Win() { _winEvent->Invoke(); }
void InGameScreen::Fail() { _failEvent->Invoke(); }

void InGameScreen::VisitFields(engine::FieldVisitor& v) {
    UiWindow::VisitFields(v);
    v("_winEvent", _winEvent);
    v("_failEvent", _failEvent);
    v("_levelDataEvent", _levelDataEvent);
}

void InGameScreen::DescribeOperations(engine::OperationTable& t) {
    UiWindow::DescribeOperations(t);
    t.Add("Win", [this] { Win(); });
    t.Add("Fail", [this] { Fail(); });
}

} // namespace hoophop
