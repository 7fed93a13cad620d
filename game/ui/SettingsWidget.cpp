/*
 * ToggleSettings drives the tween and tracks the panel's state in open, while the vibration flag
 * lives in the shared manager and is only read back to pick the sprite.
 */
#include "game/ui/SettingsWidget.h"

#include "game/feedback/VibrationManager.h"

namespace hoophop {

void SettingsWidget::ToggleSettings() {
    // The flag still holds the old state here: false plays the panel open and ends as true, true
    // rewinds it and ends as false.
    if (open) {
        Close();
    } else {
        Open();
        SetupVibrationIcon();
    }
    open = !open;
}

void SettingsWidget::ToggleVibration() {
    auto& vibration = VibrationManager::Instance();
    vibration.useVibration = !vibration.useVibration;
    SetupVibrationIcon();
}

// From wherever the tween stands: the panel's own play, without a jump to time 0.
void SettingsWidget::Open() { tweenAnimator->Play(); }
void SettingsWidget::Close() { tweenAnimator->Rewind(); }

void SettingsWidget::SetupVibrationIcon() {
    vibrationIcon->sprite = VibrationManager::Instance().useVibration ? vibrationOn : vibrationOff;
}

void SettingsWidget::VisitFields(engine::FieldVisitor& v) {
    v("open", open);
    v("vibrationOn", vibrationOn);
    v("vibrationOff", vibrationOff);
    v("tweenAnimator", tweenAnimator);
    v("vibrationIcon", vibrationIcon);
}

void SettingsWidget::DescribeOperations(engine::OperationTable& t) {
    t.Add("ToggleSettings", [this] { ToggleSettings(); });
    t.Add("ToggleVibration", [this] { ToggleVibration(); });
    // Called by name, Open and Close leave the flag alone: after Open with the flag false, the
    // next ToggleSettings plays forwards again.
    t.Add("Open", [this] { Open(); });
    t.Add("Close", [this] { Close(); });
}

} // namespace hoophop
