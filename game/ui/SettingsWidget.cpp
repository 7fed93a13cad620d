/*
 * Runs a folding panel from button operations and from game-state changes. The open flag decides
 * which way ToggleSettings plays the tween, while the switches read and write the vibration and
 * sound managers directly. The listener added on creation is taken off again on destruction.
 */
#include "game/ui/SettingsWidget.h"

#include "engine/core/Fields.h"
#include "game/feedback/SoundManager.h"
#include "game/feedback/VibrationManager.h"
#include "game/ui/SwitchIcon.h"

namespace hoophop {

void SettingsWidget::ToggleSettings() {
    if (open) {
        Close();
    } else {
        Open();
        // The icons are set as the panel starts to unfold, without waiting for the next update.
        SetupIcons();
    }
    // Flipped last, because the branch above needs the state from before the press.
    open = !open;
}

void SettingsWidget::ToggleVibration() {
    auto& vibration = VibrationManager::Instance();
    vibration.useVibration = !vibration.useVibration;
    SetupIcons();
}

void SettingsWidget::ToggleSound() {
    SoundManager::Instance().ToggleSound();
    SetupIcons();
}

void SettingsWidget::OnCreate() {
    if (_gameStateEvent) _gameStateEvent->AddListener({this, &SettingsWidget::OnStateGame});
}

void SettingsWidget::OnDestroy() {
    // Names the same object and method as the AddListener call, which is what identifies the
    // listener to remove.
    if (_gameStateEvent) _gameStateEvent->RemoveListener({this, &SettingsWidget::OnStateGame});
}

// A new level, a restart or the end of play starts with the panel folded in.
void SettingsWidget::OnStateGame(GameState) {
    // The state itself is ignored, and a panel already folded in is not rewound again.
    if (!open) return;
    Close();
    open = false;
}

// From wherever the tween stands: the panel's own play, without a jump to time 0.
void SettingsWidget::Open() { tweenAnimator->Play(); }
void SettingsWidget::Close() { tweenAnimator->Rewind(); }

void SettingsWidget::SetupIcons() {
    ShowSwitch(vibrationIcon.Get(), VibrationManager::Instance().useVibration, vibrationOn, vibrationOff);
    ShowSwitch(soundIcon.Get(), SoundManager::Instance().UseSound(), soundOn, soundOff);
}

void SettingsWidget::VisitFields(engine::FieldVisitor& v) {
    v("open", open);
    v("vibrationOn", vibrationOn);
    v("vibrationOff", vibrationOff);
    v("tweenAnimator", tweenAnimator);
    v("vibrationIcon", vibrationIcon);
    v("soundIcon", soundIcon);
    v("soundOn", soundOn);
    v("soundOff", soundOff);
    v("_gameStateEvent", _gameStateEvent);
}

void SettingsWidget::DescribeOperations(engine::OperationTable& t) {
    t.Add("ToggleSettings", [this] { ToggleSettings(); });
    t.Add("ToggleVibration", [this] { ToggleVibration(); });
    t.Add("ToggleSound", [this] { ToggleSound(); });
    // Open and Close bound directly leave the flag alone: after a bound Open on a folded panel,
    // the next ToggleSettings still takes the opening branch.
    t.Add("Open", [this] { Open(); });
    t.Add("Close", [this] { Close(); });
}

} // namespace hoophop
