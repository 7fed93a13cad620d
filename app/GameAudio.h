#pragma once
// The game's sound for one run: picks the audio provider, loads the audio items from the
// content, and updates the player once a frame with the main camera as the listener.
//   in a window: OpenAL on the default device; when none opens (no sound card), silent, with
//     one diagnostic line saying so;
//   --headless and --mute: silent, with one line. Silent runs keep the whole bookkeeping and
//     write the same event lines, so headless runs can be checked from outside.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioPlayer.h"
#include "engine/content/AssetDatabase.h"

namespace engine {
class Engine;
class EventLog;
} // namespace engine

namespace hoophop {

class GameAudio {
public:
    enum class Want { Sound, Headless, Muted };
    GameAudio(Want want, engine::EventLog& events);
    ~GameAudio();
    GameAudio(const GameAudio&) = delete;
    GameAudio& operator=(const GameAudio&) = delete;

    // Every problem with the audio items, as the content loader words them.
    std::vector<engine::ContentError> Load(engine::AssetDatabase& content);
    // Updates the player at the end of every frame, after the camera has moved. The game audio
    // must outlive the engine (make it first).
    void Install(engine::Engine& engine);

    engine::AudioPlayer& Player() { return *_player; }
    // One frame's update of a player: the listener where the main camera is.
    static void UpdateFromMainCamera(engine::AudioPlayer& player);

private:
    std::unique_ptr<engine::AudioPlayer> _player;
    std::unique_ptr<engine::AudioPlayer::Scope> _scope;
};

} // namespace hoophop
