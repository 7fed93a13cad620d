/*
 * Looks up the collider on the relay's own object once, at creation, and casts the kept handle on
 * request.
 */
#include "game/foundation/helpers/TriggerColliderActions.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

namespace hoophop {

void TriggerColliderActions::OnCreate() { _collider = Object().GetComponent<engine::Collider>(); }

engine::Collider* TriggerColliderActions::Collider() const { return dynamic_cast<engine::Collider*>(_collider.Get()); }

} // namespace hoophop
