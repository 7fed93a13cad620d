#pragma once
// Where the audio player's sounds go: a mixer that owns sample buffers and sources. Three
// providers: OpenAL on the default device, OpenAL rendering into memory (tests), and a silent
// one that keeps the same bookkeeping (a source ends when its clip would have ended) for runs
// without a sound card, --headless and --mute.
//
// Positions and directions are the game's: left-handed, x right, y up, z forward.
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioBackend {
public:
    using BufferId = uint32_t; // 0: none
    using SourceId = uint32_t; // 0: none

    virtual ~AudioBackend() = default;
    // For the diagnostic line: "OpenAL (device name)", "silent".
    virtual const char* Name() const = 0;
    virtual bool Audible() const = 0;

    virtual BufferId CreateBuffer(const AudioClip& clip) = 0;
    // A stopped source holding the buffer; 0 when the mixer has no source left.
    virtual SourceId CreateSource(BufferId buffer, bool loop, bool spatial) = 0;
    virtual void SetPitch(SourceId source, float pitch) = 0;
    virtual void SetGain(SourceId source, float gain) = 0;
    virtual void SetPosition(SourceId source, const glm::vec3& position) = 0;
    virtual void Start(SourceId source) = 0;
    // False once it has played to its end (never for a looping source) or was never started.
    virtual bool IsPlaying(SourceId source) const = 0;
    virtual void ReleaseSource(SourceId source) = 0;
    virtual void SetListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up) = 0;
    // Real seconds since the last call; the silent provider runs its clips down by it.
    virtual void Advance(double seconds) {}
};

} // namespace engine
