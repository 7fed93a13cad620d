#pragma once
// The authored range of every number a designer can set in content, by kind and field. Content
// outside its range is reported at load (and by --validate) with file, pointer and the range.
// The ranges are wide: they keep out values no level could want, and keep every wait in
// milliseconds, every count and every speed far from the limits of the arithmetic it goes into.
// A kind with a new int or float field needs its range here (tests/app/GameTypesTest checks).
#include "engine/content/TypeRegistry.h"

namespace hoophop {

void RegisterTuningRanges(engine::TypeRegistry& registry);

} // namespace hoophop
