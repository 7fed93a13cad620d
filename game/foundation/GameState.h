#pragma once
#include <cstdint>
#include <span>

#include "engine/core/FieldInfo.h"

namespace hoophop {

// The four states of the game, announced on the game-state channel.
enum class GameState : int32_t { MENU = 0, INGAME = 1, FAILED = 2, VICTORY = 3 };
inline std::span<const engine::EnumName> FieldEnumNames(GameState) {
    static constexpr engine::EnumName names[] = {{0, "MENU"}, {1, "INGAME"}, {2, "FAILED"}, {3, "VICTORY"}};
    return names;
}

const char* ToString(GameState state);

} // namespace hoophop
