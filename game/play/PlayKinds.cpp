/*
 * Hands three component types to the registry the caller passes in; nothing is kept here, so
 * another registry needs its own call.
 */
#include "game/play/PlayKinds.h"

#include "engine/content/TypeRegistry.h"
#include "game/play/CameraFraming.h"
#include "game/play/LevelManager.h"
#include "game/play/ObstructionFader.h"

namespace hoophop {

void RegisterPlayKinds(engine::TypeRegistry& registry) {
    registry.Register<CameraFraming>();
    registry.Register<ObstructionFader>();
    registry.Register<LevelManager>();
}

} // namespace hoophop
