/*
 * Enters the combat components into the type registry, which is how content gets to name them.
 */
#include "game/combat/CombatKinds.h"

#include "engine/content/TypeRegistry.h"
#include "game/combat/CameraManager.h"
#include "game/combat/Enemy.h"
#include "game/combat/EnemyDetector.h"
#include "game/combat/GroundFollower.h"
#include "game/combat/Hoop.h"
#include "game/combat/InputManager.h"
#include "game/combat/LoseHoop.h"
#include "game/combat/Player.h"
#include "game/combat/WinHoop.h"

namespace hoophop {

// Each kind is registered by its own concrete type, so a new combat component needs its own line
// here.
void RegisterCombatKinds(engine::TypeRegistry& registry) {
    registry.Register<CameraManager>();
    registry.Register<Player>();
    registry.Register<InputManager>();
    registry.Register<WinHoop>();
    registry.Register<LoseHoop>();
    registry.Register<Hoop>();
    registry.Register<Enemy>();
    registry.Register<EnemyDetector>();
    registry.Register<GroundFollower>();
}

} // namespace hoophop
