#pragma once
// The settings dialog: a vibration on/off toggle whose icon shows the current setting. It opens
// through the popup queue and closes through the base popup's Close. The setting belongs to the
// haptics manager and is not stored: every start of the game begins with vibration on.
//
// Authored fields (besides the popup's):
//   vibrationIcon  the toggle's image
//   vibrationOn    sprite shown while vibration is on
//   vibrationOff   sprite shown while vibration is off
#include <string>

#include "engine/ui/Image.h"
#include "game/ui/UiPopup.h"

namespace hoophop {

class SettingsPopup : public UiPopup {
    HH_COMPONENT(SettingsPopup)
public:
    static inline engine::Handle<UiPopup> instance;
    engine::Handle<engine::Image> vibrationIcon;
    engine::DataFile vibrationOn;
    engine::DataFile vibrationOff;

    void Show() override;
    // Queues this popup: it opens on the next frame in which no other popup is up.
    void AddPopupToQueue();
    void ToggleVibration();

    void VisitFields(engine::FieldVisitor& v) override;
    void DescribeOperations(engine::OperationTable& t) override;

protected:
    void OnCreate() override { instance = this; }

private:
    void SetupVibrationIcon();
};

} // namespace hoophop
