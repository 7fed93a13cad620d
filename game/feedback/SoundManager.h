#pragma once
// Plays named audio items through the audio player: plainly, attached to a scene node, or with
// a pitch that rises while the same item is played in quick succession (each id keeps its own
// SoundPitchUpdator, created on its first pitched play). No game code calls it: content binds
// its operations to channels and controls, with the audio ids of data/audio/.
//
// PlayAudioWithPitch for an id the audio player does not know fails after the updater is
// found or made, so that updater's pitch is left as it was.
//
// It also keeps the player's sound switch, in the save under "Sound" (1 on, 0 off; on when the
// save has none): off, the audio player is muted. A run started with --mute has no sound
// whatever the switch says.
#include <string>
#include <vector>

#include "engine/audio/PlayingAudio.h"
#include "engine/core/Handle.h"
#include "game/feedback/SoundPitchUpdator.h"
#include "game/foundation/helpers/PersistentInt.h"
#include "game/foundation/base/Manager.h"

namespace engine {
class Transform;
} // namespace engine

namespace hoophop {

class SoundManager : public Manager<SoundManager> {
    HH_COMPONENT(SoundManager)
public:
    static constexpr const char* UPDATOR_SUFFIX = "UPDATOR";
    static constexpr const char* SOUND_KEY = "Sound";
    std::vector<engine::Handle<SoundPitchUpdator>> soundPitchUpdators;

    void PlayAudioWithPitch(const std::string& audioId, float defaultPitch, float pitchIncrease, float maxPitch,
                            float timeToReset);
    void PlayAudio(const std::string& audioId, engine::Transform* transform);
    // The sound of the latest PlayAudioWithPitch.
    const engine::PlayingAudio& AudioObject() const { return _audioObject; }

    bool UseSound() { return _sound.Value() != 0; }
    // Stored at once and heard at once.
    void SetSound(bool on);
    void ToggleSound() { SetSound(!UseSound()); }

    void DescribeOperations(engine::OperationTable& t) override;

protected:
    void OnCreate() override;

private:
    static void Apply(bool on);

    engine::PlayingAudio _audioObject;
    PersistentInt _sound{SOUND_KEY, 1, 0, 1};
};

} // namespace hoophop
