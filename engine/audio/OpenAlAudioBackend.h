#pragma once
// The real mixer: OpenAL Soft. Either on the default output device, or on a loopback device
// (ALC_SOFT_loopback) that renders the mix into memory when asked, for tests: stereo, 32-bit
// float, at the rate given, with HRTF off so left and right are plain panning.
//
// Game positions are left-handed (z forward); OpenAL's are right-handed (-z forward), so z is
// negated on the way in.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

typedef struct ALCdevice_struct ALCdevice;
typedef struct ALCcontext_struct ALCcontext;

namespace engine {

class OpenAlAudioBackend : public AudioBackend {
public:
    // None (with the reason) when no device opens: no sound card, or no working driver.
    static std::unique_ptr<OpenAlAudioBackend> OpenDefaultDevice(std::string& reason);
    static std::unique_ptr<OpenAlAudioBackend> OpenLoopback(int sampleRate, std::string& reason);
    ~OpenAlAudioBackend() override;

    const char* Name() const override { return _name.c_str(); }
    bool Audible() const override { return !_loopback; }

    BufferId CreateBuffer(const AudioClip& clip) override;
    SourceId CreateSource(BufferId buffer, bool loop, bool spatial) override;
    void SetPitch(SourceId source, float pitch) override;
    void SetGain(SourceId source, float gain) override;
    void SetPosition(SourceId source, const glm::vec3& position) override;
    void Start(SourceId source) override;
    bool IsPlaying(SourceId source) const override;
    void ReleaseSource(SourceId source) override;
    void SetListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up) override;

    // Loopback only: mixes the next `frames` stereo frames (left, right interleaved) into out.
    void Render(std::vector<float>& out, size_t frames);
    int SampleRate() const { return _sampleRate; }
    // Within this distance a 3D source plays at its full volume; farther it fades as 1/distance.
    static constexpr float REFERENCE_DISTANCE = 6.0f;

private:
    OpenAlAudioBackend() = default;
    bool MakeCurrent();

    ALCdevice* _device = nullptr;
    ALCcontext* _context = nullptr;
    bool _loopback = false;
    int _sampleRate = 0;
    std::string _name;
    std::vector<unsigned> _buffers;
    void* _render = nullptr; // alcRenderSamplesSOFT
};

} // namespace engine
