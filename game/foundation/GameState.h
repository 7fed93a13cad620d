#pragma once
#include <cstdint>

namespace hoophop {

// The four states of the game, announced on the game-state channel.
enum class GameState : int32_t { MENU = 0, INGAME = 1, FAILED = 2, VICTORY = 3 };

const char* ToString(GameState state);

} // namespace hoophop
