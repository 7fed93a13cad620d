#pragma once
// The settings dialog: vibration and sound on/off switches whose icons show the current settings
// every frame it is up. It opens through the popup queue and closes through the base popup's
// Close. The vibration setting belongs to the haptics manager and is not stored: every start of
// the game begins with vibration on; the sound setting belongs to the sound manager, kept in the
// save.
//
// Authored fields (besides the popup's):
//   vibrationIcon  the vibration switch's image
//   vibrationOn    sprite shown while vibration is on
//   vibrationOff   sprite shown while vibration is off
//   soundIcon      the sound switch's image; optional
//   soundOn, soundOff  its sprites
#include <string>

#include "engine/ui/Image.h"
#include "game/foundation/base/SceneInstance.h"
#include "game/ui/UiPopup.h"

namespace hoophop {

class SettingsPopup : public UiPopup {
    HH_COMPONENT(SettingsPopup)
public:
    static constexpr SceneInstance<SettingsPopup, UiPopup> instance{};
    engine::Handle<engine::Image> vibrationIcon;
    engine::DataFile vibrationOn;
    engine::DataFile vibrationOff;
    engine::Handle<engine::Image> soundIcon;
    engine::DataFile soundOn;
    engine::DataFile soundOff;

    void Show() override;
    // Queues this popup: it opens on the next frame in which no other popup is up.
    void AddPopupToQueue();
    void ToggleVibration();
    void ToggleSound();

    void VisitFields(engine::FieldVisitor& v) override;
    void DescribeOperations(engine::OperationTable& t) override;

protected:
    void OnCreate() override { instance.Set(this); }
    void OnUpdate() override;

private:
    void SetupIcons();
};

} // namespace hoophop
