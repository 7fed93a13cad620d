#pragma once
// Every component and data asset kind that content may name.
#include <string>

#include "engine/content/TypeRegistry.h"

namespace hoophop {

void RegisterGameTypes(engine::TypeRegistry& registry);
// A registry with every game kind, filled on first use; what the game, its tests and its
// benchmarks load content with.
engine::TypeRegistry& GameTypeRegistry();
// Layer numbers by the names content uses ("Hoops"); -1 for an unknown name.
int LayerByName(const std::string& name);

} // namespace hoophop
