#pragma once
// Pauses the game when it loses the screen (the window loses focus, is minimised or hidden, or
// the app goes to the background) and on Esc, and resumes it when the player, with the screen
// back, taps the pause overlay or presses Esc again. Pausing goes the way the social SDK's hide
// callback does (time scale 0: coins in flight, timers and the physics stand still) and holds
// the game's controls back, so the tap that resumes never throws a ball or starts a level.
// Nothing is dropped: whatever was under way carries on from where it stood.
//
// Esc leaves a popup that is up to the popup's own handling and pauses only over the screens.
//
// Authored fields:
//   pausedOverlay  the "PAUSED" overlay, on while paused; its button's click calls Resume
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/foundation/base/SceneInstance.h"

namespace engine {
class SceneObject;
} // namespace engine

namespace hoophop {

class PauseController : public engine::Component {
    HH_COMPONENT(PauseController)
public:
    static constexpr const char* PAUSE_KEY = "escape";
    static constexpr SceneInstance<PauseController> instance{};

    engine::Handle<engine::SceneObject> pausedOverlay;

    void Pause();
    // Only while paused and with the screen back.
    void Resume();
    bool Paused() const { return _paused; }

    void VisitFields(engine::FieldVisitor& v) override;
    void DescribeOperations(engine::OperationTable& t) override;

protected:
    void OnCreate() override { instance.Set(this); }
    // Placed early in the scene, so a pause that starts this frame holds back the rest of it.
    void OnUpdate() override;

private:
    bool _paused = false;
};

} // namespace hoophop
