/*
 * Adds the load-menu channel, which Restart raises, to the window's authored fields.
 */
#include "game/ui/FailedScreen.h"

#include "engine/core/Fields.h"

namespace hoophop {

void FailedScreen::VisitFields(engine::FieldVisitor& v) {
    UiWindow::VisitFields(v);
    v("_loadMainMenuEvent", _loadMainMenuEvent);
}

} // namespace hoophop
