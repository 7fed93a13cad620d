/*
 * Passes the authored address to the platform on each click.
 */
#include "game/ui/URLButton.h"

#include "engine/platform/Platform.h"

namespace hoophop {

void URLButton::Click() { engine::Platform::App().OpenUrl(url); }

} // namespace hoophop
