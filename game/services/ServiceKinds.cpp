/*
 * Hands the two reporters and the analytics start-up component to the caller's registry, which is
 * borrowed for the call and not stored.
 */
#include "game/services/ServiceKinds.h"

#include "engine/content/TypeRegistry.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/FacebookManager.h"
#include "game/services/GAInit.h"

namespace hoophop {

void RegisterServiceKinds(engine::TypeRegistry& registry) {
    registry.Register<AnalyticsManager>();
    registry.Register<FacebookManager>();
    registry.Register<GAInit>();
}

} // namespace hoophop
