#pragma once
// A sound the audio player has started: its pitch and volume can be changed while it plays, and
// it can be stopped. It knows when its sound is over (played to its end, stopped, or the player
// gone): then it compares equal to none, and changing it fails, the way a destroyed object does.
#include <cstdint>
#include <memory>

namespace engine {

class AudioPlayer;
struct AudioSlot;

class PlayingAudio {
public:
    PlayingAudio() = default;
    PlayingAudio(AudioPlayer* player, std::weak_ptr<const void> life, uint32_t slot, uint32_t generation)
        : _player(player), _life(std::move(life)), _slot(slot), _generation(generation) {}

    bool IsPlaying() const;
    explicit operator bool() const { return IsPlaying(); }
    bool operator==(std::nullptr_t) const { return !IsPlaying(); }

    // Each fails with MissingReference once the sound is over.
    void SetPitch(float pitch) const;
    void SetVolume(float volume) const;
    float Pitch() const;
    void Stop() const;

private:
    AudioPlayer* Live() const;
    AudioSlot& Require() const;

    AudioPlayer* _player = nullptr;
    std::weak_ptr<const void> _life; // expires with the player
    uint32_t _slot = 0;
    uint32_t _generation = 0;
};

} // namespace engine
