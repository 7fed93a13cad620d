#pragma once
// The editor tooling's kinds content may name: the screenshot resolutions.
namespace engine {
class TypeRegistry;
} // namespace engine

namespace hoophop {

void RegisterToolKinds(engine::TypeRegistry& registry);

} // namespace hoophop
