#pragma once
// The checks that prove each level of the order of play can be played to its end, before the
// game starts: every platform has waypoints to land on, the finish platform wins, every platform
// the player stops on has a win hoop, and the throw at each win hoop has an arc from the hand on
// that platform (placed as the level build places it) whose apex stays under the ceiling of
// hoop throws. Problems are in the loader's "file: pointer: reason" form, pointing at the
// platform or level file a designer has to change.
#include <filesystem>
#include <string>
#include <vector>

#include "game/level/GameData.h"

namespace hoophop {

// `notes`, when given, receives one line per chaser with its clock, for --validate to show.
std::vector<std::string> CheckLevels(GameData& game, const std::filesystem::path& dataRoot,
                                     std::vector<std::string>* notes = nullptr);

} // namespace hoophop
