#pragma once
// The fold-out settings panel of the in-game screen, outside the popup queue: a tween plays it
// open and rewinds it closed, and it carries the same vibration and sound switches as the
// settings popup. Its icons show the settings as they are every frame it is up, whichever switch
// changed them; every change of the game state (each new level, each restart) folds it in.
//
// Authored fields:
//   open             whether the panel counts as open (normally false); ToggleSettings and a
//                    change of the game state change it
//   vibrationOn      sprite shown while vibration is on
//   vibrationOff     sprite shown while vibration is off
//   tweenAnimator    plays the panel open (forwards) and closed (rewind)
//   vibrationIcon    the vibration switch's image
//   soundIcon        the sound switch's image; optional
//   soundOn, soundOff  its sprites
//   _gameStateEvent  the game-state channel; optional
#include <string>

#include "engine/anim/TweenPlayer.h"
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "game/foundation/channels/GameStateEventSO.h"

namespace hoophop {

class SettingsWidget : public engine::Component {
    HH_COMPONENT(SettingsWidget)
public:
    bool open = false;
    engine::DataFile vibrationOn;
    engine::DataFile vibrationOff;
    engine::Handle<engine::TweenPlayer> tweenAnimator;
    engine::Handle<engine::Image> vibrationIcon;
    engine::Handle<engine::Image> soundIcon;
    engine::DataFile soundOn;
    engine::DataFile soundOff;

    void ToggleSettings();
    void ToggleVibration();
    void ToggleSound();
    void OnStateGame(GameState state);
    // Plays the panel open or closed without touching `open`.
    void Open();
    void Close();

    void VisitFields(engine::FieldVisitor& v) override;
    void DescribeOperations(engine::OperationTable& t) override;

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate() override { SetupIcons(); }

private:
    void SetupIcons();

    engine::Handle<GameStateEventSO> _gameStateEvent;
};

} // namespace hoophop
