/*
 * Starts the game without a display and lets a caller drive it. The constructor wires audio,
 * physics, input and optionally the canvas into the engine, loads the scene and runs twenty
 * frames. Tap and TapButton only queue a press that the input hook delivers as frames run, whereas
 * Throw and Raise act on the game at once. Failures to load content or open the requested audio
 * are thrown as runtime_error.
 */
#include "bench/support/HeadlessGame.h"

#include <stdexcept>

#include "app/GameAudio.h"
#include "engine/audio/AudioLibrary.h"
#include "engine/audio/OpenAlAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasLayout.h"
#include "game/GameSeam.h"
#include "game/combat/Player.h"
#include "game/foundation/channels/VoidEventSO.h"
#include "game/foundation/constants/Layers.h"
#include "game/level/Projectile.h"
#include "game/level/WeaponsData.h"
#include "game/ui/PlaytimeController.h"

namespace bench {

using namespace hoophop;

namespace {
// Does not fall back to silence when OpenAL was asked for: it throws with the reason, so a
// measurement cannot run on the wrong backend unnoticed.
std::unique_ptr<engine::AudioBackend> MakeBackend(bool openAl) {
    std::string reason;
    if (openAl)
        if (auto loopback = engine::OpenAlAudioBackend::OpenLoopback(44100, reason)) return loopback;
    if (openAl) throw std::runtime_error(reason);
    return std::make_unique<engine::SilentAudioBackend>();
}
} // namespace

// Members are built in the order the header declares them. The platform scope comes first because
// the audio player is given Platform::Events().
HeadlessGame::HeadlessGame(bool withCanvas, bool openAlAudio, const std::filesystem::path& eventsFile)
    : _platform(engine::PlatformServices::InMemory(false, eventsFile)),
      _content(std::make_shared<engine::AssetDatabase>(std::filesystem::path(HOOPHOP_DATA_DIR), GameTypeRegistry(),
                                                       LayerByName)),
      _audio(std::make_unique<engine::AudioPlayer>(MakeBackend(openAlAudio), &engine::Platform::Events())),
      _audioScope(std::make_unique<engine::AudioPlayer::Scope>(*_audio)) {
    engine::Log::SetConsoleEnabled(false);
    auto audioErrors = engine::AudioLibrary::Load(*_content, _audio.get());
    if (!audioErrors.empty()) throw std::runtime_error(engine::ContentError::Join(audioErrors));
    _engine.AddEndOfFrameHook([this] { GameAudio::UpdateFromMainCamera(*_audio); });
    _engine.KeepAlive(_content);
    engine::PhysicsSystem::Install(_engine);
    _engine.AddInputHook([this] {
        _input.BeginFrame();
        // The release is handled before the press on purpose. A press sets _releasePending for the
        // following frame; with the two blocks swapped, both would land in the same frame.
        if (_releasePending) {
            _input.PointerUp(_tapAt);
            _releasePending = false;
        }
        if (_pressPending) {
            _input.PointerDown(_tapAt);
            _pressPending = false;
            _releasePending = true;
        }
    });
    if (withCanvas) {
        _canvas = std::make_unique<engine::CanvasSystem>();
        _canvas->Install(_engine, _input);
    }
    auto r = _content->LoadScene(_engine.GetScene(), "scene");
    if (!r.Ok()) throw std::runtime_error(r.ErrorText());
    _engine.RunFrames(20); // the level is built behind the menu
}

HeadlessGame::~HeadlessGame() = default;

void HeadlessGame::Throw(int n, float forward) {
    Player& player = Player::Instance();
    auto& weapons = *_content->LoadAsset<WeaponsData>("config/weapons").value;
    for (int i = 0; i < n; ++i) {
        auto& ball = _engine.GetScene().Instantiate(weapons.BallProjectile().Object(), player.Projectiles());
        // Ten balls to a row, from x -1.5 to 1.2 in steps of 0.3, and each further row 0.3 higher:
        // ball 10 is back at -1.5, at height 1.9 above the player.
        glm::vec3 at =
            player.GetTransform().Position() + glm::vec3((i % 10) * 0.3f - 1.5f, 1.6f + (i / 10) * 0.3f, 0.6f);
        ball.GetTransform().SetPosition(at);
        // The sideways part cycles through -3 to 3, so ball 0 heads for (-3, 4, forward) and ball
        // 3 goes straight.
        ball.GetComponent<Projectile>()->Shoot(glm::vec3((i % 7) - 3, 4, forward), 12.0f);
    }
}

// Holds one tap only: a second call before the next frame replaces the position of the first.
void HeadlessGame::Tap(glm::vec2 at) {
    _pressPending = true;
    _tapAt = at;
}

bool HeadlessGame::TapButton(const char* objectName) {
    auto* controller = PlaytimeController::instance.Get();
    UiWindow* screen = controller ? controller->currentScreen.Get() : nullptr;
    if (!screen) return false;
    for (auto* button : screen->Object().GetComponentsInChildren<engine::Button>(false)) {
        if (button->Object().Name() != objectName) continue;
        auto* canvas = engine::CanvasLayout::CanvasOf(button->Object());
        glm::vec2 size = _input.ScreenSize();
        auto rect = engine::CanvasLayout::RectOf(button->Object(), size);
        // A button outside a canvas or without a rectangle has no screen point, so nothing is
        // queued and the caller gets false.
        if (!canvas || !rect) return false;
        Tap(canvas->CanvasToScreen(rect->Center(), size));
        return true;
    }
    return false;
}

void HeadlessGame::Raise(const char* channel) {
    // The cast gives null for an asset of another type as well as for a null result, so both end
    // in the same exception.
    auto* asset = dynamic_cast<VoidEventSO*>(_content->FindAsset(channel));
    if (!asset) throw std::runtime_error(std::string("no channel ") + channel);
    asset->Invoke();
}

} // namespace bench
