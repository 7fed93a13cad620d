#include "game/ui/PopupManager.h"

#include "engine/core/Errors.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"

namespace hoophop {

void PopupManager::OnCreate() {
    instance.Set(this);
    popups.clear();
    for (UiPopup* p : Object().GetComponentsInChildren<UiPopup>(true)) popups.emplace_back(p);
    // Switched on now so each popup's own creation step runs while the scene loads; the first
    // frame's HideAll takes them off again.
    for (auto& p : popups) {
        p->Object().SetActive(true);
        p->onClose.Register({this, &PopupManager::OnPopupClose});
    }
}

void PopupManager::HideAll() {
    for (auto& p : popups)
        if (p) p->Object().SetActive(false);
    currentPopup = nullptr;
}

void PopupManager::AddPopupToQueue(UiPopup* popup) { popupQueue.emplace_back(popup); }

void PopupManager::ShowPopup(UiPopup* uiPopup) {
    if (currentPopup == uiPopup) return;
    currentPopup = uiPopup;
    if (!uiPopup) return;
    const engine::SceneObject* object = &uiPopup->Object();
    for (size_t i = 0; i < popups.size(); ++i)
        if (popups[i] && &popups[i]->Object() == object) popups[i]->Show();
}

void PopupManager::OnUpdate() {
    // Escape backs out of the popup on show, as its close button would.
    if (currentPopup != nullptr && !currentPopup->hide && engine::Input::GetKeyDown("escape")) currentPopup->Close();
    if (currentPopup == nullptr && !popupQueue.empty()) ShowPopup(popupQueue[0].Get());
}

void PopupManager::OnPopupClose() {
    // A second Close, or one of a popup that was never queued, finds the queue empty: that is a
    // failure for the popup's list to log, and the current popup stays as it is.
    if (popupQueue.empty()) throw engine::IndexOutOfRange(0, 0);
    popupQueue.erase(popupQueue.begin());
    currentPopup = nullptr;
}

void PopupManager::VisitFields(engine::FieldVisitor& v) { v("popupQueue", popupQueue); }

} // namespace hoophop
