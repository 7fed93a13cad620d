/*
 * Opens and closes a popup through the hide flag: Show clears it, Close sets it, and Step fades
 * the canvas group while it is set. The tween and alpha work is left to WindowMechanics.
 */
#include "game/ui/UiPopup.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/time/Time.h"
#include "game/ui/PopupManager.h"
#include "game/ui/WindowMechanics.h"

namespace hoophop {

void UiPopup::Show() {
    engine::CanvasGroup& group = *canvasGroup;
    // Cleared so that a popup shown again in the middle of its fade-out does not go on fading.
    hide = false;
    WindowMechanics::ShowNow(group, Object(), tweens);
    onShow.Call();
}

void UiPopup::Close() {
    hide = true;
    // Listeners run at once, before the fade has taken its first step from this call.
    onClose.Call();
}

// Empty entries are passed over: a popup whose tween was deleted still opens and closes.
void UiPopup::Play() { WindowMechanics::Play(tweens); }

void UiPopup::Rewind() {
    for (auto& t : tweens)
        if (t) t->Rewind();
}

void UiPopup::GetTweens() { WindowMechanics::CollectActive(Object(), tweens); }

void UiPopup::Reset() {
    auto* group = Object().GetComponent<engine::CanvasGroup>();
    // A group already on the object is reused, so calling Reset again adds no second one.
    canvasGroup = group ? group : &Object().AddComponent<engine::CanvasGroup>();
}

void UiPopup::Step() {
    if (hide) WindowMechanics::FadeStep(*canvasGroup, hideSpeed, Object());
}

void UiPopup::AddPopup() { PopupManager::instance->AddPopupToQueue(this); }

void UiPopup::VisitFields(engine::FieldVisitor& v) {
    v("canvasGroup", canvasGroup);
    v("tweens", tweens);
    v("hide", hide);
    v("hideSpeed", hideSpeed, {0, engine::MAX_SPEED});
}

void UiPopup::DescribeOperations(engine::OperationTable& t) {
    t.Add("Show", [this] { Show(); });
    t.Add("Close", [this] { Close(); });
    t.Add("Rewind", [this] { Rewind(); });
    t.Add("GetTweens", [this] { GetTweens(); });
    t.Add("Reset", [this] { Reset(); });
    t.Add("AddPopup", [this] { AddPopup(); });
}

} // namespace hoophop
