/*
 * Enters the level's content types in the type registry, one call for each concrete type.
 */
#include "game/level/LevelKinds.h"

#include "engine/content/TypeRegistry.h"
#include "game/level/DataManager.h"
#include "game/level/FinishPlatform.h"
#include "game/level/GameData.h"
#include "game/level/GameplayData.h"
#include "game/level/LevelData.h"
#include "game/level/LevelsData.h"
#include "game/level/Platform.h"
#include "game/level/Projectile.h"
#include "game/level/WeaponsData.h"

namespace hoophop {

// A new kind that content is to name needs its own line, even when its base is listed, as
// FinishPlatform is beside Platform. LevelSelectData has none: it is a plain struct held by value
// inside LevelsData.
void RegisterLevelKinds(engine::TypeRegistry& registry) {
    registry.Register<DataManager>();
    registry.Register<Platform>();
    registry.Register<FinishPlatform>();
    registry.Register<Projectile>();
    registry.Register<GameData>();
    registry.Register<GameplayData>();
    registry.Register<WeaponsData>();
    registry.Register<LevelsData>();
    registry.Register<LevelData>();
}

} // namespace hoophop
