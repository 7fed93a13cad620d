/*
 * Exposes the address as a field and hands it over on each click.
 */
#include "game/ui/URLButton.h"

#include "engine/core/Fields.h"
#include "engine/platform/Platform.h"

namespace hoophop {

void URLButton::VisitFields(engine::FieldVisitor& v) { v("url", url); }

void URLButton::Click() { engine::Platform::App().OpenUrl(url); }

} // namespace hoophop
