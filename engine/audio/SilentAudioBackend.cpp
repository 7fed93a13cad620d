/*
 * Stands in for a mixer by counting time: buffers are kept only as lengths in seconds, and Advance
 * adds to each started source until IsPlaying finds it past its clip's end. Ids are positions plus
 * one, which leaves 0 free to mean failure.
 */
#include "engine/audio/SilentAudioBackend.h"

namespace engine {

AudioBackend::BufferId SilentAudioBackend::CreateBuffer(const AudioClip& clip) {
    _bufferSeconds.push_back(clip.Seconds());
    return BufferId(_bufferSeconds.size());
}

AudioBackend::SourceId SilentAudioBackend::CreateSource(BufferId buffer, bool loop, bool) {
    if (buffer == 0 || buffer > _bufferSeconds.size()) return 0;
    SourceId id;
    if (!_free.empty()) {
        id = _free.back();
        _free.pop_back();
    } else {
        _sources.emplace_back();
        id = SourceId(_sources.size());
    }
    // Overwrites the whole entry, so a reused id keeps no pitch or played time from its last
    // sound.
    _sources[id - 1] = Source{_bufferSeconds[buffer - 1], 0.0, 1.0f, loop, false, true};
    return id;
}

SilentAudioBackend::Source* SilentAudioBackend::Find(SourceId id) {
    if (id == 0 || id > _sources.size() || !_sources[id - 1].used) return nullptr;
    return &_sources[id - 1];
}

void SilentAudioBackend::SetPitch(SourceId s, float pitch) {
    if (Source* source = Find(s)) source->pitch = pitch;
}
void SilentAudioBackend::SetGain(SourceId, float) {}
void SilentAudioBackend::SetPosition(SourceId, const glm::vec3&) {}

void SilentAudioBackend::Start(SourceId s) {
    if (Source* source = Find(s)) source->started = true;
}

bool SilentAudioBackend::IsPlaying(SourceId s) const {
    const Source* source = const_cast<SilentAudioBackend*>(this)->Find(s);
    if (!source || !source->started) return false;
    return source->loop || source->played < source->length;
}

void SilentAudioBackend::ReleaseSource(SourceId s) {
    // Find gives null for a source already released, so an id cannot enter _free twice.
    if (Source* source = Find(s)) {
        source->used = false;
        _free.push_back(s);
    }
}

void SilentAudioBackend::Advance(double seconds) {
    for (Source& s : _sources)
        if (s.used && s.started) s.played += seconds * double(s.pitch);
}

} // namespace engine
