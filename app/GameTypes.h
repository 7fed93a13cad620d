#pragma once
// Every component and data asset kind that content may name.
#include "engine/content/TypeRegistry.h"

namespace hoophop {

void RegisterGameTypes(engine::TypeRegistry& registry);

} // namespace hoophop
