#pragma once
// Checks of the game's own content rules that the loader cannot know: the order of play names
// only levels that exist, the shared platforms are set, and every level can be played to its
// end (LevelChecks).
#include <string>
#include <vector>

#include "engine/content/AssetDatabase.h"

namespace hoophop {

// Problems in the configuration under `gameDataPath`, in the loader's "file: pointer: reason" form.
std::vector<std::string> CheckGameContent(engine::AssetDatabase& content,
                                          const std::string& gameDataPath = "config/game");

} // namespace hoophop
