#pragma once
// The physics kinds content may name: the colliders, the body, the ragdoll and its limbs' sensor,
// and the scene's physics settings.
namespace engine {

class TypeRegistry;

void RegisterPhysicsKinds(TypeRegistry& registry);

} // namespace engine
