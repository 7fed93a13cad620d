#pragma once
// The fold-out settings panel of the in-game screen, outside the popup queue: a tween plays it
// open and rewinds it closed, and it carries the same vibration toggle as the settings popup.
// Its icon is refreshed when the panel opens and on each toggle only, so a toggle made in the
// popup meanwhile shows here once the panel is toggled or reopened.
//
// Authored fields:
//   open           whether the panel counts as open (normally false); only ToggleSettings changes it
//   vibrationOn    sprite shown while vibration is on
//   vibrationOff   sprite shown while vibration is off
//   tweenAnimator  plays the panel open (forwards) and closed (rewind)
//   vibrationIcon  the toggle's image
#include <string>

#include "engine/anim/TweenPlayer.h"
#include "engine/core/Component.h"
#include "engine/ui/Image.h"

namespace hoophop {

class SettingsWidget : public engine::Component {
    HH_COMPONENT(SettingsWidget)
public:
    bool open = false;
    engine::DataFile vibrationOn;
    engine::DataFile vibrationOff;
    engine::Handle<engine::TweenPlayer> tweenAnimator;
    engine::Handle<engine::Image> vibrationIcon;

    void ToggleSettings();
    void ToggleVibration();
    // Plays the panel open or closed without touching `open`.
    void Open();
    void Close();

    void VisitFields(engine::FieldVisitor& v) override;
    void DescribeOperations(engine::OperationTable& t) override;

private:
    void SetupVibrationIcon();
};

} // namespace hoophop
