#pragma once
// The foundation's kinds content may name: the channel assets the game's parts talk through, and
// the contact and trigger helpers.
namespace engine {
class TypeRegistry;
} // namespace engine

namespace hoophop {

void RegisterFoundationKinds(engine::TypeRegistry& registry);

} // namespace hoophop
