/*
 * Plays items through a mixer by way of reusable slots, and hands out PlayingAudio handles that
 * name a slot by index and generation. Items must be added before they can be played. Play claims
 * a source and a slot at once but only queues the start; Update then starts the queue, after it
 * has moved attached world sounds and released finished ones. Changes made through a handle go
 * through Live and Require, so an outdated handle fails instead of touching the sound that has
 * since taken its slot.
 */
#include "engine/audio/AudioPlayer.h"

#include <cmath>
#include <iterator>

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/EventLog.h"

namespace engine {
namespace {
// process-wide: the scoped current context, opened and closed by an AudioPlayer::Scope
AudioPlayer* g_current = nullptr;

// Event lines carry pitches as authored (1.05, not 1.0499999523).
double Rounded(float v) { return std::round(double(v) * 10000.0) / 10000.0; }
} // namespace

AudioPlayer::AudioPlayer(std::unique_ptr<AudioBackend> backend, EventLog* log)
    : _backend(std::move(backend)), _log(log) {
    _slots.reserve(64);
    _free.reserve(64);
    _starting.reserve(64);
    _line.reserve(128);
}

AudioPlayer::~AudioPlayer() {
    for (auto& s : _slots)
        if (s.used) _backend->ReleaseSource(s.source);
    // A player destroyed while installed must not leave Current pointing at it.
    if (g_current == this) g_current = nullptr;
}

AudioPlayer& AudioPlayer::Current() {
    if (!g_current) throw Failure("no audio player is installed");
    return *g_current;
}
AudioPlayer* AudioPlayer::CurrentOrNull() { return g_current; }

AudioPlayer::Scope::Scope(AudioPlayer& player) : _previous(g_current) { g_current = &player; }
// Guards nest: each puts back the player it found, so they must close in the reverse order of
// opening.
AudioPlayer::Scope::~Scope() { g_current = _previous; }

bool AudioPlayer::AddItem(const std::string& id, const AudioClip& clip, const ItemSettings& settings) {
    AudioBackend::BufferId buffer = _backend->CreateBuffer(clip);
    if (buffer == 0) return false;
    // Text from content might not be valid UTF-8: bad bytes become U+FFFD, as in any event line.
    _items[id] =
        Item{buffer, settings, nlohmann::json(id).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)};
    return true;
}

PlayingAudio AudioPlayer::Play(const std::string& id, Transform* node) {
    auto it = _items.find(id);
    if (it == _items.end()) {
        if (_reportedUnknown.insert(id).second) Log::Error("no audio item '" + id + "': nothing plays");
        return {};
    }
    const Item& item = it->second;
    // A world sound played at no node sounds where the listener is.
    bool spatial = item.settings.spatial && node != nullptr;
    AudioBackend::SourceId source = _backend->CreateSource(item.buffer, item.settings.loop, spatial);
    if (source == 0) {
        Log::Error("the mixer has no source left for '" + id + "'");
        return {};
    }
    uint32_t index;
    // Reuses the last slot freed; its generation was raised on release, so older handles to it no
    // longer match.
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = uint32_t(_slots.size());
        _slots.emplace_back();
    }
    AudioSlot& s = _slots[index];
    s.used = true;
    s.started = false;
    s.source = source;
    // These point into the item map, whose elements keep their address when it grows, so they stay
    // valid as items are added.
    s.id = &it->first;
    s.quotedId = &item.quotedId;
    s.pitch = 1.0f;
    s.volume = item.settings.volume;
    s.spatial = spatial;
    s.attached = node != nullptr;
    s.node = node ? &node->Owner() : nullptr;
    _backend->SetGain(source, Gain(s.volume));
    if (node && s.spatial) _backend->SetPosition(source, node->Position());
    _starting.push_back(index);
    ++_playing;
    return PlayingAudio(this, _life, index, s.generation);
}

void AudioPlayer::Update(double realSeconds, const glm::vec3& listenerPosition, const glm::vec3& listenerForward,
                         const glm::vec3& listenerUp) {
    // Time runs before the new sounds start, so a sound queued this frame does not lose this
    // frame's seconds from its clip.
    _backend->Advance(realSeconds);
    _backend->SetListener(listenerPosition, listenerForward, listenerUp);
    for (AudioSlot& s : _slots) {
        if (!s.used) continue;
        // A node that is gone leaves its sound where it last was.
        if (s.attached && s.spatial)
            if (SceneObject* o = s.node.Get()) _backend->SetPosition(s.source, o->GetTransform().Position());
        // Only started sounds are tested: IsPlaying is also false for a source never started,
        // which would release a queued sound before it is heard.
        if (s.started && !_backend->IsPlaying(s.source)) Release(s);
    }
    for (uint32_t index : _starting) {
        AudioSlot& s = _slots[index];
        // The queue may name a slot twice: Play takes slot 3, Stop frees it and the next Play
        // takes 3 again, leaving 3, 3. The first entry starts the new sound and the second finds
        // it started.
        if (!s.used || s.started) continue; // stopped before it started
        s.started = true;
        _backend->Start(s.source);
        if (_log) WriteStarted(s);
    }
    _starting.clear();
}

void AudioPlayer::SetMuted(bool muted) {
    _muted = muted;
    for (const AudioSlot& s : _slots)
        if (s.used) _backend->SetGain(s.source, Gain(s.volume));
}

void AudioPlayer::WriteStarted(const AudioSlot& s) {
    // The line a JSON writer would print for {"sdk", "play", "pitch"}, written into kept room.
    _line.assign("{\"pitch\":");
    double pitch = Rounded(s.pitch);
    if (!std::isfinite(pitch) || std::fabs(pitch) >= 1e15) {
        // Where the JSON writer's own form differs (no number, or its exponent starting sooner).
        _line += nlohmann::json(pitch).dump();
    } else {
        size_t start = _line.size();
        fmt::format_to(std::back_inserter(_line), "{}", pitch);
        // A whole number is still a float: 1.0, not 1.
        if (_line.find_first_of(".e", start) == std::string::npos) _line += ".0";
    }
    _line += ",\"play\":";
    _line += *s.quotedId;
    _line += ",\"sdk\":\"audio\"}";
    _log->WriteText(_line);
}

AudioSlot* AudioPlayer::Find(uint32_t slot, uint32_t generation) {
    if (slot >= _slots.size()) return nullptr;
    AudioSlot& s = _slots[slot];
    return s.used && s.generation == generation ? &s : nullptr;
}

AudioSlot& AudioPlayer::Require(uint32_t slot, uint32_t generation) {
    AudioSlot* s = Find(slot, generation);
    if (!s) throw MissingReference("the sound has finished playing");
    return *s;
}

// Stop and Update both end sounds here. Raising the generation outdates every handle to the slot,
// and the index pushed for reuse is worked out from the slot's place in the vector, so s must be
// an element of _slots.
void AudioPlayer::Release(AudioSlot& s) {
    _backend->ReleaseSource(s.source);
    s.used = false;
    s.source = 0;
    s.node = nullptr;
    ++s.generation;
    _free.push_back(uint32_t(&s - _slots.data()));
    --_playing;
}

// The weak pointer expires with the player, while the raw one would dangle, so the raw one is
// given out only after this check.
AudioPlayer* PlayingAudio::Live() const { return _life.expired() ? nullptr : _player; }

bool PlayingAudio::IsPlaying() const {
    AudioPlayer* p = Live();
    return p && p->Find(_slot, _generation) != nullptr;
}

void PlayingAudio::SetPitch(float pitch) const {
    auto& s = Require();
    s.pitch = pitch;
    _player->_backend->SetPitch(s.source, pitch);
}
void PlayingAudio::SetVolume(float volume) const {
    auto& s = Require();
    // Stored as asked even while muted, when Gain sends 0, so unmuting finds the new volume.
    s.volume = volume;
    _player->_backend->SetGain(s.source, _player->Gain(volume));
}
float PlayingAudio::Pitch() const { return Require().pitch; }
void PlayingAudio::Stop() const { _player->Release(Require()); }

AudioSlot& PlayingAudio::Require() const {
    AudioPlayer* p = Live();
    if (!p) throw MissingReference("the sound's audio player is gone");
    return p->Require(_slot, _generation);
}

} // namespace engine
