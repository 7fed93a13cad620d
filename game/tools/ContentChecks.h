#pragma once
// Checks of the game's own content rules that the loader cannot know: the order of play names
// only levels that exist, each once by a unique Id, every listed level is played (or it is a
// warning), the shared platforms are set, every level has platforms of its own and can be played
// to its end (LevelChecks), the scene the game starts from is there, every image an Image shows
// is a PNG the renderer takes, and every address a URLButton opens is one the game would open.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentError.h"

namespace hoophop {

// What the checks found, in the loader's "file: pointer: reason" form. Errors keep the game from
// starting and fail --validate; warnings are said and change nothing.
struct ContentFindings {
    std::vector<engine::ContentError> errors;
    std::vector<engine::ContentError> warnings;
};

// `notes`, when given, receives what the level checks found worth telling a designer (each
// chaser's clock).
ContentFindings CheckGameContent(engine::AssetDatabase& content, const std::string& gameDataPath = "config/game",
                                 const std::string& scenePath = "scene", std::vector<std::string>* notes = nullptr);

// How many levels the order of play holds, for a tool that plays each; 0 when the game's data does
// not load (CheckGameContent says why).
size_t LevelsToPlayCount(engine::AssetDatabase& content, const std::string& gameDataPath = "config/game");

} // namespace hoophop
