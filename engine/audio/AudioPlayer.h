#pragma once
// The audio player: plays named audio items, flat or attached to a scene node, through one
// provider chosen at start-up (see AudioBackend). A sound attached to a node follows the node's
// world position every frame; the listener follows the main camera (the app hands its pose to
// Update). A sound that ends, or is stopped, gives its source back.
//
// A Play does not reach the mixer at once: the sound starts at the frame's audio update, with the
// pitch, volume and position it has been given by then, so a pitch set right after Play is the
// pitch of its first sample. That is also when it is written to the event log, one line a sound:
//   {"pitch":1.05,"play":"swish","sdk":"audio"}
// The silent provider writes the same lines, so headless runs can be checked from outside.
//
// Unknown items play nothing and return none (said once per id on the error log).
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/PlayingAudio.h"
#include "engine/core/Handle.h"

namespace engine {

class SceneObject;

class EventLog;
class Transform;

// One sound of the player (inside the player; PlayingAudio names one by index and generation).
struct AudioSlot {
    uint32_t generation = 1;
    bool used = false;
    bool started = false;
    AudioBackend::SourceId source = 0;
    const std::string* id = nullptr;
    const std::string* quotedId = nullptr; // the id as a JSON string, for the event line
    float pitch = 1.0f;
    float volume = 1.0f;
    bool spatial = false;
    Handle<SceneObject> node;
    bool attached = false;
};

class AudioPlayer {
public:
    struct ItemSettings {
        float volume = 1.0f;
        bool loop = false;
        bool spatial = false;
    };

    // `log` may be none (no event lines).
    AudioPlayer(std::unique_ptr<AudioBackend> backend, EventLog* log);
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    // The player game code plays through; fails when none is installed.
    static AudioPlayer& Current();
    static AudioPlayer* CurrentOrNull();
    // Installs a player for the lifetime of the guard.
    class Scope {
    public:
        explicit Scope(AudioPlayer& player);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        AudioPlayer* _previous;
    };

    // Makes an item playable under `id`; false when the mixer refuses the clip.
    bool AddItem(const std::string& id, const AudioClip& clip, const ItemSettings& settings);
    bool HasItem(const std::string& id) const { return _items.count(id) != 0; }
    size_t ItemCount() const { return _items.size(); }

    // Plays the item, attached to `node` when given; none for an unknown id or when the mixer
    // has no source left.
    PlayingAudio Play(const std::string& id, Transform* node = nullptr);

    // Once a frame: starts the sounds played since the last update, moves attached sounds to
    // their nodes, places the listener and releases the sounds that are over.
    void Update(double realSeconds, const glm::vec3& listenerPosition, const glm::vec3& listenerForward,
                const glm::vec3& listenerUp);

    size_t PlayingCount() const { return _playing; }
    AudioBackend& Backend() { return *_backend; }

    // The player's own sound switch: muted, every sound still plays (and is written to the event
    // log) at no volume, and comes back at its own volume when unmuted.
    void SetMuted(bool muted);
    bool Muted() const { return _muted; }

private:
    friend class PlayingAudio;
    struct Item {
        AudioBackend::BufferId buffer;
        ItemSettings settings;
        std::string quotedId;
    };

    AudioSlot* Find(uint32_t slot, uint32_t generation);
    AudioSlot& Require(uint32_t slot, uint32_t generation);
    void Release(AudioSlot& slot);
    void WriteStarted(const AudioSlot& slot);
    float Gain(float volume) const { return _muted ? 0.0f : volume; }

    std::shared_ptr<const void> _life = std::make_shared<int>(0);
    std::unique_ptr<AudioBackend> _backend;
    EventLog* _log;
    std::unordered_map<std::string, Item> _items;
    std::vector<AudioSlot> _slots;
    std::vector<uint32_t> _free;
    std::vector<uint32_t> _starting; // played since the last update, in the order played
    std::unordered_set<std::string> _reportedUnknown;
    std::string _line; // the event line being written, kept so that its room is reused
    size_t _playing = 0;
    bool _muted = false;
};

} // namespace engine
