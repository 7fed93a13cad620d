/*
 * Draws two switches from settings that live in the vibration and sound managers, keeping no copy
 * here. A toggle changes the manager first and then redraws, and the redraw also runs on showing
 * and on each update.
 */
#include "game/ui/SettingsPopup.h"

#include "engine/core/Fields.h"
#include "game/feedback/SoundManager.h"
#include "game/feedback/VibrationManager.h"
#include "game/ui/PopupManager.h"
#include "game/ui/SwitchIcon.h"

namespace hoophop {

void SettingsPopup::Show() {
    UiPopup::Show();
    SetupIcons();
}

void SettingsPopup::OnUpdate() {
    UiPopup::OnUpdate();
    SetupIcons();
}

void SettingsPopup::AddPopupToQueue() { PopupManager::instance->AddPopupToQueue(this); }

void SettingsPopup::ToggleVibration() {
    // Held by reference, so the flip lands in the manager itself and not in a copy.
    auto& vibration = VibrationManager::Instance();
    vibration.useVibration = !vibration.useVibration;
    SetupIcons();
}

void SettingsPopup::ToggleSound() {
    SoundManager::Instance().ToggleSound();
    SetupIcons();
}

void SettingsPopup::SetupIcons() {
    // An icon that is not authored arrives as null, and ShowSwitch then does nothing.
    ShowSwitch(vibrationIcon.Get(), VibrationManager::Instance().useVibration, vibrationOn, vibrationOff);
    ShowSwitch(soundIcon.Get(), SoundManager::Instance().UseSound(), soundOn, soundOff);
}

void SettingsPopup::VisitFields(engine::FieldVisitor& v) {
    // The base popup's fields are visited too; without this call they would be left out.
    UiPopup::VisitFields(v);
    v("vibrationIcon", vibrationIcon);
    v("vibrationOn", vibrationOn);
    v("vibrationOff", vibrationOff);
    v("soundIcon", soundIcon);
    v("soundOn", soundOn);
    v("soundOff", soundOff);
}

void SettingsPopup::DescribeOperations(engine::OperationTable& t) {
    UiPopup::DescribeOperations(t);
    t.Add("AddPopupToQueue", [this] { AddPopupToQueue(); });
    t.Add("ToggleVibration", [this] { ToggleVibration(); });
    t.Add("ToggleSound", [this] { ToggleSound(); });
}

} // namespace hoophop
