/*
 * Names the tag strings as compile-time constants, so code need not repeat the literals.
 */
#pragma once
namespace hoophop {

// The scene's tags.
struct Tags {
    static constexpr const char* UNTAGGED = "Untagged";
    static constexpr const char* RESPAWN = "Respawn";
    static constexpr const char* FINISH = "Finish";
    static constexpr const char* EDITOR_ONLY = "EditorOnly";
    static constexpr const char* MAIN_CAMERA = "MainCamera";
    // The same text as Layers::PLAYER, but tags and layers are separate: this one is compared as a
    // string, a layer goes by number.
    static constexpr const char* PLAYER = "Player";
    static constexpr const char* GAME_CONTROLLER = "GameController";
    static constexpr const char* NPC = "NPC";
    static constexpr const char* FIRE = "Fire";
    // Content spells its tags out itself, as in ContactEventBinding's _tag, so a changed value
    // here does not reach it.
    static constexpr const char* ENEMY = "Enemy";
    static constexpr const char* FLYING_ENEMY = "FlyingEnemy";
    static constexpr const char* STAIR = "Stair";
    static constexpr const char* BLOCK = "Block";
    static constexpr const char* MISSILE = "Missile";
};

} // namespace hoophop
