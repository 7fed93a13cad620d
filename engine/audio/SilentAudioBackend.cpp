#include "engine/audio/SilentAudioBackend.h"

namespace engine {

AudioBackend::BufferId SilentAudioBackend::CreateBuffer(const AudioClip& clip) {
    _bufferSeconds.push_back(clip.Seconds());
    return BufferId(_bufferSeconds.size());
}

AudioBackend::SourceId SilentAudioBackend::CreateSource(BufferId buffer, bool loop, bool) {
    if (buffer == 0 || buffer > _bufferSeconds.size()) return 0;
    SourceId id = _next++;
    _sources[id] = Source{_bufferSeconds[buffer - 1], 0.0, 1.0f, loop, false};
    return id;
}

void SilentAudioBackend::SetPitch(SourceId s, float pitch) {
    if (auto it = _sources.find(s); it != _sources.end()) it->second.pitch = pitch;
}
void SilentAudioBackend::SetGain(SourceId, float) {}
void SilentAudioBackend::SetPosition(SourceId, const glm::vec3&) {}

void SilentAudioBackend::Start(SourceId s) {
    if (auto it = _sources.find(s); it != _sources.end()) it->second.started = true;
}

bool SilentAudioBackend::IsPlaying(SourceId s) const {
    auto it = _sources.find(s);
    if (it == _sources.end() || !it->second.started) return false;
    return it->second.loop || it->second.played < it->second.length;
}

void SilentAudioBackend::ReleaseSource(SourceId s) { _sources.erase(s); }

void SilentAudioBackend::Advance(double seconds) {
    for (auto& [id, s] : _sources)
        if (s.started) s.played += seconds * double(s.pitch);
}

} // namespace engine
