#include "game/tools/Autoplay.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasLayout.h"
#include "game/combat/Enemy.h"
#include "game/combat/Player.h"
#include "game/combat/WinHoop.h"
#include "game/play/LevelManager.h"
#include "game/tools/BotAim.h"
#include "game/ui/FailedScreen.h"
#include "game/ui/InGameScreen.h"
#include "game/ui/MenuScreen.h"
#include "game/ui/PauseController.h"
#include "game/ui/PlaytimeController.h"
#include "game/ui/RewardVideoButton.h"
#include "game/ui/RewardedVideoPopup.h"
#include "game/ui/VictoryScreen.h"

namespace hoophop {

namespace {
// A corner of the menu with no interface element under it.
constexpr glm::vec2 MENU_TAP{40.0f, 40.0f};
// Time between taps at a hoop that did not score: past the cooldown and the ball's flight.
constexpr double RETRY_SECONDS = 1.6;
// Time between taps at enemies: just past the throw's cooldown.
constexpr double ENEMY_RETRY_SECONDS = 0.45;
// How long the bot looks at the paused screen before it taps to go on.
constexpr double RESUME_SECONDS = 0.5;

UiWindow* CurrentScreen() {
    auto* c = PlaytimeController::instance.Get();
    return c ? c->currentScreen.Get() : nullptr;
}

template <class T>
bool Showing() {
    auto* s = CurrentScreen();
    return s && dynamic_cast<T*>(s) && s->Object().ActiveInHierarchy();
}
} // namespace

// A bot may join a game that has run for a while (a benchmark's): its first phase starts now.
Autoplay::Autoplay(engine::Engine& engine, int levels) : _engine(engine), _levels(levels) {
    _phaseSince = Now();
    // A platform's hoops, asked for every frame of play: room kept so the asking allocates nothing.
    _hoops.reserve(8);
    // ... and a screen's buttons and reward icons, looked through on the victory screen.
    _buttons.reserve(32);
    _rewardIcons.reserve(32);
}

std::string Autoplay::LevelLabel() const {
    return "level " + std::to_string(_level + 1) + (_levelId.empty() ? std::string() : " (" + _levelId + ")");
}

std::string Autoplay::Situation() const {
    Player* player = _player.Get();
    LevelModel* model = player ? player->Model() : nullptr;
    if (!model || !player || _lastPlatform < 0) return "before the first platform";
    const int count = static_cast<int>(model->PlatformCount());
    std::string where = "on platform " + std::to_string(_lastPlatform) + " of " + std::to_string(count - 2);
    const glm::vec3 me = player->GetTransform().Position();
    // The chaser that reached the player is the one following it, nearest.
    const Enemy* caught = nullptr;
    float nearest = BotAim::CHASER_RANGE;
    if (auto* root = _levelRoot.Get())
        for (Enemy* e : root->GetComponentsInChildren<Enemy>())
            if (e->Following() && !e->Dead()) {
                float d = glm::distance(e->MovingRoot().GetTransform().Position(), me);
                if (d < nearest) nearest = d, caught = e;
            }
    if (caught && Showing<FailedScreen>()) return where + ": caught by the chaser '" + caught->Object().Name() + "'";
    if (_lastPlatform < count) {
        auto& platform = model->PlatformAt(static_cast<size_t>(_lastPlatform));
        const auto& waypoints = platform.Waypoints();
        if (!waypoints.empty() && me.y < waypoints[0]->GetTransform().Position().y - 2.0f)
            return where + ": the player fell";
    }
    if (Showing<FailedScreen>()) return where + ": the level failed";
    if (_hoopTapsHere == 0)
        return where + (_hoopSeenHere
                            ? ": waiting for a chaser or a moving hoop"
                            : ": no throw at its win hoop had a path (off screen, behind a decoy or moving away)");
    return where + ": " + std::to_string(_hoopTapsHere) + " throw(s) at its win hoop, none scored";
}

double Autoplay::Now() const { return static_cast<double>(_engine.FrameCount()) / 60.0; }

void Autoplay::Tap(engine::InputState& input, glm::vec2 at) {
    if (_phase == Phase::Playing) _aim.NoteTap(at);
    input.PointerDown(at);
    _releasePending = true;
    _releaseAt = at;
    ++_taps;
    _lastTap = Now();
}

bool Autoplay::TapButton(engine::InputState& input, const char* objectName) {
    auto* screen = CurrentScreen();
    return screen && TapButtonIn(input, screen->Object(), objectName);
}

bool Autoplay::TapButtonIn(engine::InputState& input, engine::SceneObject& root, const char* objectName) {
    auto at = ButtonCentre(input, root, objectName);
    if (at) Tap(input, *at);
    return at.has_value();
}

std::optional<glm::vec2> Autoplay::ButtonCentre(const engine::InputState& input, engine::SceneObject& root,
                                                const char* objectName) {
    root.GetComponentsInChildren<engine::Button>(_buttons, false);
    for (auto* button : _buttons) {
        if (objectName && button->Object().Name() != objectName) continue;
        auto* canvas = engine::CanvasLayout::CanvasOf(button->Object());
        glm::vec2 size = input.ScreenSize();
        auto rect = engine::CanvasLayout::RectOf(button->Object(), size);
        if (!canvas || !rect) return std::nullopt;
        return canvas->CanvasToScreen(rect->Center(), size);
    }
    return std::nullopt;
}

bool Autoplay::ResumeIfPaused(engine::InputState& input) {
    auto* pause = PauseController::instance.Get();
    if (!pause || !pause->Paused()) return false;
    // A player who finds the game paused taps the overlay to go on, once the window is back; the
    // tap is not one of the level's.
    if (input.HasFocus() && Now() - _lastTap > RESUME_SECONDS && pause->pausedOverlay)
        if (auto at = ButtonCentre(input, *pause->pausedOverlay, nullptr)) {
            input.PointerDown(*at);
            _releasePending = true;
            _releaseAt = *at;
            _lastTap = Now();
        }
    return true;
}

bool Autoplay::RewardReady() {
    auto* screen = CurrentScreen();
    if (!screen) return false;
    screen->Object().GetComponentsInChildren<RewardVideoButton>(_rewardIcons, false);
    for (auto* icon : _rewardIcons)
        if (icon->watchAdIcon && icon->watchAdIcon->ActiveSelf()) return true;
    return false;
}

void Autoplay::Fail(const std::string& why) {
    _failure = why;
    _done = true;
    std::printf("autoplay: %s\n", why.c_str());
    std::fflush(stdout);
}

void Autoplay::Step(engine::InputState& input) {
    if (_done) return;
    if (_releasePending) { // every tap is a press and, on the next frame, a release
        input.PointerUp(_releaseAt);
        _releasePending = false;
        return;
    }
    if (ResumeIfPaused(input)) return;
    auto* levelManager = LevelManager::Instance().CurrentLevelModel() ? &LevelManager::Instance() : nullptr;
    LevelModel* model = levelManager ? levelManager->CurrentLevelModel() : nullptr;
    // The player of the current level, looked up again only when the level changes.
    if (_player == nullptr && levelManager && levelManager->LevelRoot())
        _player = levelManager->LevelRoot()->GetComponentInChildren<Player>();
    Player* player = _player.Get();
    double now = Now();
    // Where the bot is, as text only when it is stuck: every frame asks.
    auto stuckIn = [&](const char* where, int platformNo = -1) {
        if (now - _phaseSince <= STUCK_SECONDS) return;
        Fail("stuck on level " + std::to_string(_level + 1) + " " + where +
             (platformNo >= 0 ? " " + std::to_string(platformNo) : std::string()));
    };

    switch (_phase) {
    case Phase::Menu: {
        stuckIn("in the menu");
        bool built = model && player && model->PlatformCount() >= 2 && levelManager->CurrentLevelData() &&
                     model->PlatformCount() == levelManager->CurrentLevelData()->Platforms.size() + 2;
        if (Showing<MenuScreen>() && built && now - _lastTap > 0.5) {
            _level = LevelManager::Instance().Level();
            _levelId = levelManager->CurrentLevelData()->Id;
            _aim.StartLevel(*levelManager->LevelRoot());
            _levelStartFrame = _engine.FrameCount();
            _taps = 0;
            _baskets = 0;
            _lastPlatform = 0;
            _hoopTapsHere = 0;
            _hoopSeenHere = false;
            _levelRoot = levelManager->LevelRoot();
            Tap(input, MENU_TAP);
            _phase = Phase::Playing;
            _phaseSince = now;
        }
        break;
    }
    case Phase::Playing: {
        if (Showing<VictoryScreen>()) {
            ++_won;
            // People count levels from 1, as the menu shows them; the stored counter starts at 0.
            const BotTally& t = _aim.Tally();
            char untapped[64] = ""; // down by a throw at the hoop, or fallen off: the taps at enemies do not count them
            if (t.downUntapped > 0)
                std::snprintf(untapped, sizeof untapped, " (%d without a tap at it)", t.downUntapped);
            std::printf(
                "level %d (%s): won in %llu frames, %d taps, %d baskets, %d of %d enemies down%s, %d %s avoided, "
                "%d of %d taps at enemies counted, at most %d taps to knock one down\n",
                _level + 1, _levelId.c_str(), static_cast<unsigned long long>(_engine.FrameCount() - _levelStartFrame),
                _taps, _baskets, t.enemiesDown, t.enemies, untapped, t.decoys - t.decoyTaps,
                t.decoys == 1 ? "decoy" : "decoys", t.enemyHits, t.enemyTaps, t.mostTapsToDown);
            std::fflush(stdout);
            _phase = Phase::Victory;
            _phaseSince = now;
            _victoryStep = 0;
            _rewardTaken = false;
            break;
        }
        if (Showing<FailedScreen>()) {
            Fail("level " + std::to_string(_level + 1) + " (" + _levelId + "): failed after " +
                 std::to_string(_engine.FrameCount() - _levelStartFrame) + " frames, " + Situation());
            break;
        }
        if (!player || !model) {
            stuckIn("with no player");
            break;
        }
        _aim.Track(now);
        int platform = model->CurrentPlatform();
        if (platform != _lastPlatform) {
            _lastPlatform = platform;
            _phaseSince = now;
            _hoopTapsHere = 0;
            _hoopSeenHere = false;
        }
        if (now - _phaseSince > STUCK_SECONDS) {
            Fail("stuck on level " + std::to_string(_level + 1) + " " + Situation());
            break;
        }
        if (_done || player->MovingToNextPlatform()) break;
        if (static_cast<size_t>(platform) + 1 >= model->PlatformCount()) break; // on the finish: the trigger wins
        glm::vec2 size = input.ScreenSize();
        model->PlatformAt(static_cast<size_t>(platform)).Object().GetComponentsInChildren<WinHoop>(_hoops);
        WinHoop* hoop = _hoops.empty() ? nullptr : _hoops.front();
        // An enemy that chases the player, or stands in the way of the throw, goes down first.
        if (now - _lastTap >= ENEMY_RETRY_SECONDS)
            if (auto at = _aim.EnemyTap(*player, player->InBasket() ? nullptr : hoop, size, now)) {
                Tap(input, *at);
                return;
            }
        if (!hoop || player->InBasket() || now - _lastHoopTap < RETRY_SECONDS || now - _lastTap < ENEMY_RETRY_SECONDS)
            break;
        if (_aim.Threatened(*player)) break;
        if (auto at = _aim.HoopTap(*hoop, size)) {
            Tap(input, *at);
            _lastHoopTap = now;
            ++_hoopTapsHere;
            _hoopSeenHere = true;
        }
        break;
    }
    case Phase::Victory: {
        stuckIn("on the victory screen");
        if (!Showing<VictoryScreen>()) break;
        // A player takes the rewarded video when one is ready (only ever inside the editor) and
        // lets its coins land; then claims the coins, gives them time to land, then declines
        // the offer and goes back.
        auto* rewardPopup = RewardedVideoPopup::instance.Get();
        if (_victoryStep == 0 && now - _phaseSince > 0.5 && !_rewardTaken && RewardReady()) {
            _rewardTaken = true;
            if (TapButton(input, "RewardButton")) _victoryStep = 10;
        } else if (_victoryStep == 10 && rewardPopup && rewardPopup->Object().ActiveSelf() && now - _lastTap > 0.3) {
            if (TapButtonIn(input, rewardPopup->Object(), "SuccessButton")) _victoryStep = 11;
        } else if (_victoryStep == 11 && now - _lastTap > 2.5) {
            _victoryStep = 0;
        } else if (_victoryStep == 0 && now - _phaseSince > 0.5) {
            if (!TapButton(input, "ClaimButton")) {
                Fail("the victory screen has no claim button");
                break;
            }
            // Scripts that act during the coins' flight (a pause, say) time themselves by this.
            engine::Log::Info("autoplay: claimed the coins at frame ", std::to_string(_engine.FrameCount()));
            _victoryStep = 1;
        } else if (_victoryStep == 1 && now - _lastTap > 2.5) {
            if (!TapButton(input, "NoThanksButton")) {
                Fail("the victory screen has no decline button");
                break;
            }
            _victoryStep = 2;
            _phase = Phase::WaitMenu;
            _phaseSince = now;
        }
        break;
    }
    case Phase::WaitMenu:
        stuckIn("on the way back to the menu");
        if (Showing<MenuScreen>()) {
            if (_won >= _levels) {
                _done = true;
                break;
            }
            _phase = Phase::Menu;
            _phaseSince = now;
        }
        break;
    }
}

} // namespace hoophop
