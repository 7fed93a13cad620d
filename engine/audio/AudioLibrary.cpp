/*
 * Turns the assets under the audio folder into playable items in two passes. The first loads each
 * asset, checks it and decodes its clip, gathering problems rather than stopping at the first. The
 * second hands the decoded clips to the player, and is reached only with no errors and a player to
 * fill.
 */
#include "engine/audio/AudioLibrary.h"

#include <map>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioItem.h"
#include "engine/audio/AudioPlayer.h"

namespace engine {

std::vector<ContentError> AudioLibrary::Load(AssetDatabase& content, AudioPlayer* player) {
    std::vector<ContentError> errors;
    struct Ready {
        AudioClip clip;
        AudioPlayer::ItemSettings settings;
    };
    std::map<std::string, Ready> ready;
    std::map<std::string, std::string> idFiles; // id -> the file that claimed it
    const std::string prefix = std::string(FOLDER) + "/";
    for (const std::string& ref : content.Root().AllReferences()) {
        if (ref.rfind(prefix, 0) != 0) continue;
        const std::string file = content.Root().Display(ref);
        auto loaded = content.LoadAsset<AudioItem>(ref);
        if (!loaded.Ok()) {
            errors.insert(errors.end(), loaded.errors.begin(), loaded.errors.end());
            continue;
        }
        const AudioItem& item = *loaded.value;
        // Only the last part of the reference counts: audio/ui/click and audio/click both give
        // click, and the second one met is refused.
        const std::string id = ref.substr(ref.rfind('/') + 1);
        // The id is claimed before the clip is checked, so a duplicate is reported even when the
        // first item turns out broken.
        if (auto [it, fresh] = idFiles.emplace(id, file); !fresh) {
            errors.push_back({file, "", "the audio id '" + id + "' is already taken by " + it->second});
            continue;
        }
        if (item.clip.path.empty()) {
            errors.push_back({file, "/fields/clip", "an audio item needs its clip"});
            continue;
        }
        std::filesystem::path clipFile;
        std::string reason;
        // Each continue here leaves the switch for the next asset; only Found goes on to decoding.
        switch (content.Root().LocateFile(item.clip.path, "", clipFile, reason)) {
        case ContentRoot::Status::Refused: errors.push_back({file, "/fields/clip", reason}); continue;
        case ContentRoot::Status::Missing:
            errors.push_back({file, "/fields/clip", "no file '" + item.clip.path + "'"});
            continue;
        case ContentRoot::Status::Found: break;
        }
        Ready r;
        if (!AudioClip::Decode(clipFile, r.clip, reason)) {
            errors.push_back({file, "/fields/clip", "'" + item.clip.path + "' " + reason});
            continue;
        }
        // No continue is needed: the recorded error alone keeps every item from the player below.
        if (item.spatial && r.clip.channels != 1)
            errors.push_back({file, "/fields/spatial", "a sound placed in the world needs a mono clip"});
        r.settings = {item.volume, item.loop, item.spatial};
        ready.emplace(id, std::move(r));
    }
    if (!errors.empty() || !player) return errors;
    for (auto& [id, r] : ready)
        if (!player->AddItem(id, r.clip, r.settings))
            errors.push_back({content.Root().Display(prefix + id), "/fields/clip", "the mixer refused the clip"});
    return errors;
}

} // namespace engine
