/*
 * Passes the platform's points, waypoints and hoops to a visitor, also on behalf of
 * FinishPlatform.
 */
#include "game/level/Platform.h"

namespace hoophop {

void Platform::VisitFields(engine::FieldVisitor& v) {
    v("_startPlatform", _startPlatform);
    v("_finishPlatform", _finishPlatform);
    v("_waypoints", _waypoints);
    v("_hoops", _hoops);
}

} // namespace hoophop
