#pragma once
// The audio provider that plays nothing but keeps the books: each source knows its clip's length
// and ends when, at its pitch, it would have played to its end, so handles, end-of-clip release
// and the event lines behave exactly as with a sound card.
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class SilentAudioBackend : public AudioBackend {
public:
    // Room for as many sounds at once as a busy moment plays (a basket's, a knock-down's): a
    // sound started in play finds a source without growing the lists.
    static constexpr size_t SOURCE_ROOM = 64;
    SilentAudioBackend() {
        _sources.reserve(SOURCE_ROOM);
        _free.reserve(SOURCE_ROOM);
    }

    const char* Name() const override { return "silent"; }
    bool Audible() const override { return false; }

    BufferId CreateBuffer(const AudioClip& clip) override;
    SourceId CreateSource(BufferId buffer, bool loop, bool spatial) override;
    void SetPitch(SourceId source, float pitch) override;
    void SetGain(SourceId source, float gain) override;
    void SetPosition(SourceId source, const glm::vec3& position) override;
    void Start(SourceId source) override;
    bool IsPlaying(SourceId source) const override;
    void ReleaseSource(SourceId source) override;
    void SetListener(const glm::vec3&, const glm::vec3&, const glm::vec3&) override {}
    void Advance(double seconds) override;

    size_t SourceCount() const { return _sources.size() - _free.size(); }

private:
    struct Source {
        double length = 0.0; // seconds of the clip at pitch 1
        double played = 0.0;
        float pitch = 1.0f;
        bool loop = false;
        bool started = false;
        bool used = false;
    };
    Source* Find(SourceId id);
    std::vector<double> _bufferSeconds; // index = id - 1
    // index = id - 1; a released source's id is given out again, so sources cost nothing once
    // as many have been made as ever play at once
    std::vector<Source> _sources;
    std::vector<SourceId> _free;
};

} // namespace engine
