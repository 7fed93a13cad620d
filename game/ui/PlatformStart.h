#pragma once
// Starts a run at a platform of the level being built: for a look at one platform (the command
// line's --level N --platform K) and for a live reload of the content, which rebuilds the level
// where the designer stood. Once the menu is on view and the level's chain is built up to that
// platform, it raises the start channel as a tap on the menu does and lands the player on the
// platform's first waypoint (a level with fewer platforms, once built whole: its finish
// platform); then it removes itself. Made in code, never named by content.
#include <cstddef>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/foundation/channels/VoidEventSO.h"

namespace hoophop {

class PlatformStart : public engine::Component {
    HH_COMPONENT(PlatformStart)
public:
    // `platform` counts the chain from its start platform (0): 1 is the level's first own one.
    void Begin(size_t platform, VoidEventSO& startEvent);
    size_t Target() const { return _platform; }

protected:
    void OnUpdate() override;

private:
    size_t _platform = 0;
    engine::Handle<VoidEventSO> _startEvent;
};

} // namespace hoophop
