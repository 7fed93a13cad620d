#pragma once
// The interface kinds content may name. The rect transform is core's (any object may carry one),
// but only the canvas lays it out, so it is registered with the interface's kinds.
namespace engine {

class TypeRegistry;

void RegisterUiKinds(TypeRegistry& registry);

} // namespace engine
