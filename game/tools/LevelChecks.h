#pragma once
// The checks that prove each level of the order of play can be played to its end with the rules
// the game plays by, before the game starts:
//   - every platform has waypoints to land on, and the finish platform wins;
//   - every platform the player stops on has a win hoop, and the throw at each win hoop has an
//     arc from the hand on that platform (placed as the level build places it) whose apex stays
//     under the ceiling of hoop throws, and the hoop lies within the tap ray's reach from the
//     camera (a moving hoop at the worst end of its ride);
//   - no enemy stands where the player lands; every chaser wakes only once the player is on its
//     platform and gives a player who never taps it the level's fair clock (ChaseClock).
// Each problem points at the platform template or level file a designer has to change, names
// the level and the platform (1 is the first after the shared start) and says the fix. A
// template shared by several levels is reported once, at the first level that meets it.
#include <string>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/content/ContentRoot.h"
#include "game/level/GameData.h"

namespace hoophop {

// `notes`, when given, receives one line per chaser with its clock, for --validate to show.
std::vector<engine::ContentError> CheckLevels(GameData& game, const engine::ContentRoot& root,
                                              std::vector<std::string>* notes = nullptr);

} // namespace hoophop
