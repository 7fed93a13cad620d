#pragma once
// The game's audio items as content: every asset under data/audio/ (sub-folders included, clips
// aside) is an AudioItem, played by the name of its file ("audio/swish" plays as "swish"). Load
// checks each item, decodes its clip and hands it to the player; Check does the same without a
// player, for --validate. Problems name the file and the field:
//   data/audio/swish.json: /fields/clip: no file 'audio/clips/swsh.ogg'
#include <string>
#include <vector>

#include "engine/content/AssetDatabase.h"

namespace engine {

class AudioPlayer;

class AudioLibrary {
public:
    static constexpr const char* FOLDER = "audio";

    // Every problem found; the player gets the items only when there is none.
    static std::vector<ContentError> Load(AssetDatabase& content, AudioPlayer* player);
    static std::vector<ContentError> Check(AssetDatabase& content) { return Load(content, nullptr); }
};

} // namespace engine
