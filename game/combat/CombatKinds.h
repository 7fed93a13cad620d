#pragma once
// The kinds of play's actors content may name: the player and its tap input, the enemies and what
// they sense, the hoops and the camera manager.
namespace engine {
class TypeRegistry;
} // namespace engine

namespace hoophop {

void RegisterCombatKinds(engine::TypeRegistry& registry);

} // namespace hoophop
