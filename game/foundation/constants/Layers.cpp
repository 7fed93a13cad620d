/*
 * Looks a layer number up by name in a constant table built from the constants in the header.
 */
#include "game/foundation/constants/Layers.h"

#include <cstring>

namespace hoophop {

int Layers::NameToLayer(const char* name) {
    struct Entry {
        const char* name;
        int number;
    };
    static constexpr Entry TABLE[] = {
        {DEFAULT, DEFAULT_INT},
        {TRANSPARENT_FX, TRANSPARENT_FX_INT},
        {IGNORE_RAYCAST, IGNORE_RAYCAST_INT},
        {WATER, WATER_INT},
        {UI, UI_INT},
        {PLAYER, PLAYER_INT},
        {ENEMY, ENEMY_INT},
        {COLLIDER_LAYER, COLLIDER_LAYER_INT},
        {COLLIDER_INACTIVE_LAYER, COLLIDER_INACTIVE_LAYER_INT},
        {ENVIRONMENT, ENVIRONMENT_INT},
        {GROUND, GROUND_INT},
        {CHARACTERS, CHARACTERS_INT},
        {RAGDOLL, RAGDOLL_INT},
        {COLLISION, COLLISION_INT},
        {HOOPS, HOOPS_INT},
    };
    // The match is exact and case-sensitive: "Ground" gives 13, "ground" gives -1. The name must
    // not be null, since strcmp reads it.
    for (const auto& e : TABLE)
        if (std::strcmp(e.name, name) == 0) return e.number;
    // Test for -1 before building a mask, as 1 << -1 is undefined.
    return -1;
}

} // namespace hoophop
