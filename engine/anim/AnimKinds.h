#pragma once
// The animation kinds content may name: the animator and the tween player.
namespace engine {

class TypeRegistry;

void RegisterAnimKinds(TypeRegistry& registry);

} // namespace engine
