#pragma once
// Writes every swipe the scene's swipe detector reports to the diagnostic log ("SWIPE Right"),
// so designers and tests can see the gestures the game recognises.
#include "engine/core/Component.h"
#include "game/ui/SwipeDirection.h"

namespace hoophop {

class SwipeLogger : public engine::Component {
    HH_COMPONENT(SwipeLogger)
public:
    void OnSwipe(SwipeDirection direction);

protected:
    // After every creation step, when the detector has registered itself.
    void OnStart() override;
    void OnDestroy() override;
};

} // namespace hoophop
