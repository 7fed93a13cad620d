/*
 * Asks about the interface under the pointer; a hit on pointer -1 skips the touch query.
 */
#include "game/ui/UIHelper.h"

#include "engine/ui/EventSystem.h"

namespace hoophop {

bool UIHelper::IsOverUI() {
    auto* events = engine::EventSystem::Current();
    if (!events) return false;
    if (events->IsPointerOverElement(-1)) return true;
    return events->IsPointerOverElement(0);
}

} // namespace hoophop
