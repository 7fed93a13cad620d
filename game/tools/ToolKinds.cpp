/*
 * Adds ScreenshotResolutions to the type registry it is given, so content can name it.
 */
#include "game/tools/ToolKinds.h"

#include "engine/content/TypeRegistry.h"
#include "game/tools/ScreenshotResolutions.h"

namespace hoophop {

void RegisterToolKinds(engine::TypeRegistry& registry) { registry.Register<ScreenshotResolutions>(); }

} // namespace hoophop
