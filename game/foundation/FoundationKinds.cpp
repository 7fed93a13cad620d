/*
 * Enters two contact and trigger helpers and four event channels into the registry the caller
 * passes in. Each kind is registered by its C++ type, so a new foundation kind needs its own
 * include and line here.
 */
#include "game/foundation/FoundationKinds.h"

#include "engine/content/TypeRegistry.h"
#include "game/foundation/channels/GameStateEventSO.h"
#include "game/foundation/channels/LevelDataEventSO.h"
#include "game/foundation/channels/Vector3EventSO.h"
#include "game/foundation/channels/VoidEventSO.h"
#include "game/foundation/helpers/ContactEventBinding.h"
#include "game/foundation/helpers/TriggerColliderActions.h"

namespace hoophop {

void RegisterFoundationKinds(engine::TypeRegistry& registry) {
    registry.Register<TriggerColliderActions>();
    registry.Register<ContactEventBinding>();
    registry.Register<VoidEventSO>();
    registry.Register<GameStateEventSO>();
    registry.Register<LevelDataEventSO>();
    registry.Register<Vector3EventSO>();
}

} // namespace hoophop
