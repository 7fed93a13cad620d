#pragma once
// The service kinds content may name: analytics, social, and the analytics start-up.
namespace engine {
class TypeRegistry;
} // namespace engine

namespace hoophop {

void RegisterServiceKinds(engine::TypeRegistry& registry);

} // namespace hoophop
