#pragma once
// The scene's physics layers, tags and scene names, mirrored from the project settings so code
// names them by constant. A layer number n is used in queries as the mask 1 << n.
namespace hoophop {

struct Layers {
    static constexpr const char* DEFAULT = "Default";
    static constexpr int DEFAULT_INT = 0;
    static constexpr const char* TRANSPARENT_FX = "TransparentFX";
    static constexpr int TRANSPARENT_FX_INT = 1;
    static constexpr const char* IGNORE_RAYCAST = "Ignore Raycast";
    static constexpr int IGNORE_RAYCAST_INT = 2;
    static constexpr const char* WATER = "Water";
    static constexpr int WATER_INT = 4;
    static constexpr const char* UI = "UI";
    static constexpr int UI_INT = 5;
    static constexpr const char* PLAYER = "Player";
    static constexpr int PLAYER_INT = 8;
    static constexpr const char* ENEMY = "Enemy";
    static constexpr int ENEMY_INT = 9;
    static constexpr const char* COLLIDER_LAYER = "ColliderLayer";
    static constexpr int COLLIDER_LAYER_INT = 10;
    static constexpr const char* COLLIDER_INACTIVE_LAYER = "ColliderInactiveLayer";
    static constexpr int COLLIDER_INACTIVE_LAYER_INT = 11;
    static constexpr const char* ENVIRONMENT = "Environment";
    static constexpr int ENVIRONMENT_INT = 12;
    static constexpr const char* GROUND = "Ground";
    static constexpr int GROUND_INT = 13;
    static constexpr const char* CHARACTERS = "Characters";
    static constexpr int CHARACTERS_INT = 14;
    static constexpr const char* RAGDOLL = "Ragdoll";
    static constexpr int RAGDOLL_INT = 15;
    static constexpr const char* COLLISION = "Collision";
    static constexpr int COLLISION_INT = 16;
    static constexpr const char* HOOPS = "Hoops";
    static constexpr int HOOPS_INT = 17;

    // The layer number for a name, or -1; the content loader accepts names or numbers.
    static int NameToLayer(const char* name);
};

} // namespace hoophop
