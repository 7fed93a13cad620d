/*
 * Chooses a sound backend, hands it to a player and feeds that player the listener's pose once a
 * frame. Every path through the constructor ends with a backend, so the other methods use the
 * player without testing it.
 */
#include "app/GameAudio.h"

#include "engine/audio/AudioLibrary.h"
#include "engine/audio/OpenAlAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/loop/Engine.h"
#include "engine/render/SceneCamera.h"
#include "engine/time/Time.h"

namespace hoophop {

GameAudio::GameAudio(Want want, engine::EventLog& events) {
    std::unique_ptr<engine::AudioBackend> backend;
    if (want == Want::Sound) {
        std::string reason;
        backend = engine::OpenAlAudioBackend::OpenDefaultDevice(reason);
        if (!backend) engine::Log::Info("no sound: " + reason + " (no sound card?); the game plays silently");
    } else {
        engine::Log::Info(want == Want::Muted ? "no sound: muted (--mute)" : "no sound in a headless run");
    }
    if (!backend) backend = std::make_unique<engine::SilentAudioBackend>();
    _player = std::make_unique<engine::AudioPlayer>(std::move(backend), &events);
    // Declared after the player in the class, the scope is destroyed before the player it refers
    // to.
    _scope = std::make_unique<engine::AudioPlayer::Scope>(*_player);
}

GameAudio::~GameAudio() = default;

std::vector<engine::ContentError> GameAudio::Load(engine::AssetDatabase& content) {
    return engine::AudioLibrary::Load(content, _player.get());
}

void GameAudio::Install(engine::Engine& engine) {
    // The hook keeps a bare pointer to this object, so it must not run after the object is gone.
    engine.AddEndOfFrameHook([this] { UpdateFromMainCamera(*_player); });
}

void GameAudio::UpdateFromMainCamera(engine::AudioPlayer& player) {
    // With no main camera the listener sits at the origin, facing +Z with +Y up.
    glm::vec3 position(0.0f), forward(0, 0, 1), up(0, 1, 0);
    if (auto* camera = engine::SceneCamera::Main()) {
        const engine::Transform& t = camera->GetTransform();
        position = t.Position();
        forward = t.Forward();
        up = t.Up();
    }
    player.Update(engine::Time::UnscaledDeltaTime(), position, forward, up);
}

} // namespace hoophop
