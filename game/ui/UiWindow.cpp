/*
 * Runs one window's showing and fading, and the switch between the screens held in the
 * PlaytimeController's registry. ShowWhere and GetWhere take a test for the kind of screen, which
 * lets the templates in the header keep only the cast.
 */
#include "game/ui/UiWindow.h"

#include "engine/core/Fields.h"
#include "engine/time/Time.h"
#include "game/ui/PlaytimeController.h"
#include "game/ui/WindowMechanics.h"

namespace hoophop {

void UiWindow::Show() {
    engine::CanvasGroup& group = *canvasGroup;
    hide = false;
    WindowMechanics::ShowNow(group, Object(), tweens);
    onShow.Call();
}

void UiWindow::Hide() {
    hide = true;
    onHide.Call();
}

void UiWindow::Play() { WindowMechanics::Play(tweens); }

void UiWindow::CleanTweens() {
    // Removes the null handles and keeps the rest in order.
    std::erase_if(tweens, [](const engine::Handle<engine::TweenPlayer>& t) { return t == nullptr; });
}

void UiWindow::GetTweens() { WindowMechanics::CollectActive(Object(), tweens); }

void UiWindow::Step() {
    if (hide) WindowMechanics::FadeStep(*canvasGroup, hideSpeed, Object());
}

void UiWindow::ShowWhere(const std::function<bool(UiWindow*)>& isKind) {
    PlaytimeController& controller = *PlaytimeController::instance;
    auto& screens = controller.allScreens;
    bool any = false;
    for (auto& s : screens)
        if (s && isKind(s.Get())) any = true;
    // Without a matching screen nothing is hidden, so the screens stay as they were.
    if (!any) return;
    // Index loop: the registry's length is read anew before each step.
    for (size_t i = 0; i < controller.allScreens.size(); ++i) {
        UiWindow& screen = *controller.allScreens[i];
        if (isKind(&screen)) {
            screen.Show();
            // Listeners are called after the screen is shown but before currentScreen changes, so
            // they can still read the former one there.
            controller.onScreenLoaded.Call(&screen);
            controller.currentScreen = &screen;
        } else {
            // Reaches every screen of another kind, including those that are already off.
            screen.Hide();
        }
    }
}

UiWindow* UiWindow::GetWhere(const std::function<bool(UiWindow*)>& isKind) {
    for (auto& s : PlaytimeController::instance->allScreens)
        if (s && isKind(s.Get())) return s.Get();
    return nullptr;
}

void UiWindow::VisitFields(engine::FieldVisitor& v) {
    v("canvasGroup", canvasGroup);
    v("tweens", tweens);
    v("hide", hide);
    v("hideSpeed", hideSpeed, {0, engine::MAX_SPEED});
}

void UiWindow::DescribeOperations(engine::OperationTable& t) {
    t.Add("Show", [this] { Show(); });
    t.Add("Hide", [this] { Hide(); });
    t.Add("CleanTweens", [this] { CleanTweens(); });
    t.Add("GetTweens", [this] { GetTweens(); });
}

} // namespace hoophop
