#pragma once
// Haptic patterns through the haptics player, honouring the player's vibration setting
// (in memory only: every start of the game begins with vibration on) and throttling the light
// tap to one per 0.05 s of scaled time.
#include "game/foundation/base/Manager.h"

namespace hoophop {

class VibrationManager : public Manager<VibrationManager> {
    HH_COMPONENT(VibrationManager)
public:
    static constexpr float SMALL_VIBRATION_DELAY = 0.05f;
    bool useVibration = true;

    void SmallVibration();
    void MediumVibration();
    void StrongVibration();
    void Victory();
    void Fail();
    void ToggleVibration() { useVibration = !useVibration; }
    float CurrentDelay() const { return _currentDelay; }

    void VisitFields(engine::FieldVisitor& v) override;
    void DescribeOperations(engine::OperationTable& t) override;

protected:
    void OnUpdate() override;

private:
    float _currentDelay = 0.0f;
};

} // namespace hoophop
