#pragma once
// The whole game, headless on the simulated clock, on the real content with in-memory platform
// services, as the benchmarks drive it: the scene loaded, the interface laid out and taking
// taps each frame (as `hoophop --headless` runs it), the audio items played on the silent
// provider (or on OpenAL's loopback mixer, for the real mixer's main-thread calls), and the
// level built behind the menu.
#include <filesystem>
#include <memory>

#include <glm/glm.hpp>

#include "engine/audio/AudioPlayer.h"
#include "engine/content/AssetDatabase.h"
#include "engine/input/Input.h"
#include "engine/loop/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/ui/CanvasSystem.h"

namespace bench {

class HeadlessGame {
public:
    // withCanvas false leaves the interface out of the frame (game logic and physics only).
    // With an `eventsFile` the event lines are appended to it, as the desktop game's are, rather
    // than kept in memory for reading back.
    explicit HeadlessGame(bool withCanvas = true, bool openAlAudio = false,
                          const std::filesystem::path& eventsFile = {});
    ~HeadlessGame();

    engine::Engine& Engine() { return _engine; }
    engine::AssetDatabase& Content() { return *_content; }
    engine::InputState& Input() { return _input; }
    engine::AudioPlayer& Audio() { return *_audio; }
    // The interface's system (null without the canvas), for a caller that also draws the frame.
    engine::CanvasSystem* Canvas() { return _canvas.get(); }

    // Balls thrown from the player in a fan: they fly, land on the platforms and come to rest.
    // forward is the fan's speed along the track (negative: back, away from the enemies ahead).
    void Throw(int n, float forward = 10.0f);
    // A tap (pressed in the next frame, released in the one after) at a screen point, bottom-left origin.
    void Tap(glm::vec2 at);
    // A tap at the centre of the active button of that name on the current screen; false if none.
    bool TapButton(const char* objectName);
    // Raises one of the game's channels by its asset path ("channels/win").
    void Raise(const char* channel);

private:
    engine::Platform::Scope _platform;
    std::shared_ptr<engine::AssetDatabase> _content;
    std::unique_ptr<engine::AudioPlayer> _audio;
    std::unique_ptr<engine::AudioPlayer::Scope> _audioScope;
    engine::Engine _engine;
    engine::InputState& _input = engine::Input::State(); // what the game reads
    std::unique_ptr<engine::CanvasSystem> _canvas;
    bool _pressPending = false;
    bool _releasePending = false;
    glm::vec2 _tapAt{0.0f};
};

} // namespace bench
