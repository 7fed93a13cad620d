/*
 * Turns a game state into fixed text, spelled as FieldEnumNames spells it.
 */
#include "game/foundation/GameState.h"

namespace hoophop {

const char* ToString(GameState state) {
    switch (state) {
    case GameState::MENU: return "MENU";
    case GameState::INGAME: return "INGAME";
    case GameState::FAILED: return "FAILED";
    case GameState::VICTORY: return "VICTORY";
    }
    // Reached only by a value outside the enumerators, such as 7 cast to GameState.
    return "?";
}

} // namespace hoophop
