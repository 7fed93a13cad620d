/*
 * Registers the concrete physics components with the type registry, so that content can name them.
 */
#include "engine/physics/PhysicsKinds.h"

#include "engine/content/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/RagdollController.h"
#include "engine/physics/RagdollLimbSensor.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

// Collider has no entry because it is abstract; a new shape derived from it needs its own line
// here.
void RegisterPhysicsKinds(TypeRegistry& registry) {
    registry.Register<BoxCollider>();
    registry.Register<SphereCollider>();
    registry.Register<CapsuleCollider>();
    registry.Register<Rigidbody>();
    registry.Register<RagdollController>();
    registry.Register<PhysicsSettings>();
    registry.Register<RagdollLimbSensor>();
}

} // namespace engine
