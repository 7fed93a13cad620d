#include "game/ui/UiPopup.h"

#include "engine/core/SceneObject.h"
#include "engine/time/Time.h"
#include "game/ui/PopupManager.h"

namespace hoophop {

void UiPopup::Show() {
    canvasGroup->alpha = 1.0f;
    hide = false;
    Object().SetActive(true);
    Play();
    onShow.Call();
}

void UiPopup::Close() {
    hide = true;
    onClose.Call();
}

// Empty entries are passed over: a popup whose tween was deleted still opens and closes.
void UiPopup::Play() {
    for (auto& t : tweens) {
        if (!t) continue;
        t->SetTime(0.0f);
        t->Play();
    }
}

void UiPopup::Rewind() {
    for (auto& t : tweens)
        if (t) t->Rewind();
}

void UiPopup::GetTweens() {
    tweens.clear();
    for (auto* t : Object().GetComponentsInChildren<engine::TweenPlayer>(false))
        if (t->Object().ActiveInHierarchy()) tweens.emplace_back(t);
}

void UiPopup::Reset() {
    auto* group = Object().GetComponent<engine::CanvasGroup>();
    canvasGroup = group ? group : &Object().AddComponent<engine::CanvasGroup>();
}

void UiPopup::Step() {
    if (!hide) return;
    canvasGroup->alpha -= engine::Time::UnscaledDeltaTime() * hideSpeed;
    if (canvasGroup->alpha <= 0.0f) Object().SetActive(false);
}

void UiPopup::AddPopup() { PopupManager::instance->AddPopupToQueue(this); }

void UiPopup::VisitFields(engine::FieldVisitor& v) {
    v("canvasGroup", canvasGroup);
    v("tweens", tweens);
    v("hide", hide);
    v("hideSpeed", hideSpeed);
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
