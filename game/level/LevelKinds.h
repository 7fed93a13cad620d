#pragma once
// The level's kinds content may name: the data manager and the authored data assets, the platforms
// and the thrown ball.
namespace engine {
class TypeRegistry;
} // namespace engine

namespace hoophop {

void RegisterLevelKinds(engine::TypeRegistry& registry);

} // namespace hoophop
