/*
 * Reads and flips the vibration flag held by the vibration manager and keeps no copy, so the icon
 * has to be redrawn after each change.
 */
#include "game/ui/SettingsPopup.h"

#include "game/feedback/VibrationManager.h"
#include "game/ui/PopupManager.h"

namespace hoophop {

void SettingsPopup::Show() {
    UiPopup::Show();
    // The flag may have been changed elsewhere while the popup was closed.
    SetupVibrationIcon();
}

// The queue accepts duplicates, so two calls leave two entries for this popup.
void SettingsPopup::AddPopupToQueue() { PopupManager::instance->AddPopupToQueue(this); }

void SettingsPopup::ToggleVibration() {
    auto& vibration = VibrationManager::Instance();
    vibration.useVibration = !vibration.useVibration;
    SetupVibrationIcon();
}

void SettingsPopup::SetupVibrationIcon() {
    vibrationIcon->sprite = VibrationManager::Instance().useVibration ? vibrationOn : vibrationOff;
}

void SettingsPopup::VisitFields(engine::FieldVisitor& v) {
    UiPopup::VisitFields(v);
    v("vibrationIcon", vibrationIcon);
    v("vibrationOn", vibrationOn);
    v("vibrationOff", vibrationOff);
}

void SettingsPopup::DescribeOperations(engine::OperationTable& t) {
    UiPopup::DescribeOperations(t);
    t.Add("AddPopupToQueue", [this] { AddPopupToQueue(); });
    t.Add("ToggleVibration", [this] { ToggleVibration(); });
}

} // namespace hoophop
