/*
 * Sends named haptic patterns to the platform, each only while useVibration is on, and offers them
 * and the switch to content as operations. Only the light tap is throttled, by a countdown that
 * runs in OnUpdate.
 */
#include "game/feedback/VibrationManager.h"

#include "engine/core/Fields.h"
#include "engine/platform/Platform.h"
#include "engine/time/Time.h"

namespace hoophop {

void VibrationManager::VisitFields(engine::FieldVisitor& v) { v("useVibration", useVibration); }

using engine::HapticKind;

// Falls below zero between taps, which is harmless as only its sign is tested. At time scale 0 it
// stands still, so further light taps wait for time to run.
void VibrationManager::OnUpdate() { _currentDelay -= engine::Time::DeltaTime(); }

void VibrationManager::SmallVibration() {
    // A tap that comes too early is dropped, not queued, and does not lengthen the delay.
    if (!useVibration || _currentDelay > 0.0f) return;
    _currentDelay = SMALL_VIBRATION_DELAY;
    engine::Platform::Haptics().Play(HapticKind::LightImpact);
}

void VibrationManager::MediumVibration() {
    if (useVibration) engine::Platform::Haptics().Play(HapticKind::MediumImpact);
}
void VibrationManager::StrongVibration() {
    if (useVibration) engine::Platform::Haptics().Play(HapticKind::HeavyImpact);
}
void VibrationManager::Victory() {
    if (useVibration) engine::Platform::Haptics().Play(HapticKind::Success);
}
void VibrationManager::Fail() {
    if (useVibration) engine::Platform::Haptics().Play(HapticKind::Failure);
}

void VibrationManager::DescribeOperations(engine::OperationTable& t) {
    t.Add("SmallVibration", [this] { SmallVibration(); });
    t.Add("MediumVibration", [this] { MediumVibration(); });
    t.Add("StrongVibration", [this] { StrongVibration(); });
    t.Add("Victory", [this] { Victory(); });
    t.Add("Fail", [this] { Fail(); });
    t.Add("ToggleVibration", [this] { ToggleVibration(); });
}

} // namespace hoophop
