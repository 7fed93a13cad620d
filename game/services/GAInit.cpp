/*
 * Asks the platform's analytics service to initialise when this component starts.
 */
#include "game/services/GAInit.h"

#include "engine/platform/Platform.h"

namespace hoophop {

void GAInit::OnStart() { engine::Platform::Analytics().Initialize(); }

} // namespace hoophop
