#include "game/ui/PrivacyLink.h"

#include "engine/core/Errors.h"
#include "engine/core/Fields.h"
#include "engine/platform/Platform.h"

namespace hoophop {

void PrivacyLink::VisitFields(engine::FieldVisitor& v) {
    v("page", page);
    v("popup", popup);
}

void PrivacyLink::Open() {
    if (engine::Platform::App().OpenPageBesideGame(page)) return;
    if (!popup) throw engine::MissingReference("the privacy link has no popup to show");
    // Queued the way its own button binding would queue it.
    popup->CallOperation("AddPopup");
}

} // namespace hoophop
