#pragma once
// An audio item: a named sound the game plays ("audio/swish" is played as "swish"). Kept in
// data/audio/, one file an item.
//
// Authored fields:
//   clip     the Ogg Vorbis file, a path inside the data folder ("audio/clips/swish.ogg")
//   volume   0..1, the item's loudness before any change made while it plays
//   loop     plays until stopped
//   spatial  placed in the world: follows the node it is attached to and fades with distance
//            from the listener (the camera); otherwise it sounds the same everywhere
#include "engine/core/Asset.h"
#include "engine/core/DataFile.h"
#include "engine/core/Fields.h"

namespace engine {

class AudioItem : public Asset {
    HH_ASSET(AudioItem)
public:
    DataFile clip;
    float volume = 1.0f;
    bool loop = false;
    bool spatial = false;

    void VisitFields(FieldVisitor& v) override {
        v("clip", clip);
        v("volume", volume, {0, 1});
        v("loop", loop);
        v("spatial", spatial);
    }
};

} // namespace engine
