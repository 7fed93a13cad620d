#pragma once
// Checks of the game's own content rules that the loader cannot know: the order of play names
// only levels that exist, the shared platforms are set, and every level can be played to its
// end (LevelChecks).
#include <string>
#include <vector>

#include "engine/content/AssetDatabase.h"

namespace hoophop {

// Problems in the configuration under `gameDataPath`, in the loader's "file: pointer: reason" form.
// `notes`, when given, receives what the level checks found worth telling a designer (each
// chaser's clock).
std::vector<std::string> CheckGameContent(engine::AssetDatabase& content,
                                          const std::string& gameDataPath = "config/game",
                                          std::vector<std::string>* notes = nullptr);

} // namespace hoophop
