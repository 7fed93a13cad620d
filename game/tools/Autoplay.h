#pragma once
// A bot that plays the way a player would, through the input path only: it taps the menu, waits
// for each landing, taps the screen point of the current platform's WinHoop aim collider, waits
// for the basket and the jump, and so on to the finish; then it leaves the victory screen
// through its buttons. One line per level; a level it cannot finish ends the run. A pause (Esc,
// or the window lost and back) it ends the way a player does, with a tap on the overlay.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/loop/Engine.h"
#include "engine/ui/Button.h"
#include "game/combat/Player.h"
#include "game/tools/BotAim.h"

namespace hoophop {

class WinHoop;
class RewardVideoButton;

class Autoplay {
public:
    // Simulated seconds on one platform (or screen) before the bot gives up.
    static constexpr double STUCK_SECONDS = 40.0;

    Autoplay(engine::Engine& engine, int levels);
    // Called at the start of every frame, after the input state was cleared.
    void Step(engine::InputState& input);
    bool Done() const { return _done; }
    bool Succeeded() const { return _done && _failure.empty(); }
    const std::string& Failure() const { return _failure; }
    int LevelsWon() const { return _won; }
    // "level 4 (dunes)": the level being played, counted from 1.
    std::string LevelLabel() const;
    // Where the level stands and why it has not gone on, for a level that failed or ran out of
    // time: "on platform 3 of 6: caught by the chaser 'Chaser'", "... no throw at its win hoop
    // had a path", "... 4 throws at its win hoop, none scored", "... the player fell".
    std::string Situation() const;
    // The tally of the level played last.
    const BotTally& Tally() const { return _aim.Tally(); }
    void OnBasket() { ++_baskets; }

private:
    enum class Phase { Menu, Playing, Victory, WaitMenu };
    void Tap(engine::InputState& input, glm::vec2 at);
    bool TapButton(engine::InputState& input, const char* objectName);
    // The named button below `root` (a popup, say), wherever the current screen is.
    bool TapButtonIn(engine::InputState& input, engine::SceneObject& root, const char* objectName);
    // Where the named button below `root` (any button when objectName is null) is on the screen.
    std::optional<glm::vec2> ButtonCentre(const engine::InputState& input, engine::SceneObject& root,
                                          const char* objectName);
    // True while the game is paused: the bot taps the overlay to go on, and does nothing else.
    bool ResumeIfPaused(engine::InputState& input);
    // The victory screen's reward button shows that a rewarded video is ready.
    bool RewardReady();
    void Fail(const std::string& why);
    double Now() const;

    engine::Engine& _engine;
    int _levels;
    int _won = 0;
    bool _done = false;
    std::string _failure;
    Phase _phase = Phase::Menu;
    bool _releasePending = false;
    glm::vec2 _releaseAt{0.0f};
    uint64_t _levelStartFrame = 0;
    int _taps = 0;
    int _baskets = 0;
    int _lastPlatform = -1;
    int _hoopTapsHere = 0;      // throws at the current platform's win hoop
    bool _hoopSeenHere = false; // whether any throw at it had a path
    engine::Handle<engine::SceneObject> _levelRoot;
    double _phaseSince = 0.0;
    double _lastTap = -100.0;
    double _lastHoopTap = -100.0;
    BotAim _aim;
    std::string _levelId;
    int _level = 0;
    int _victoryStep = 0;
    bool _rewardTaken = false;
    engine::Handle<Player> _player;
    // The per-frame searches' lists, kept so that a frame of play allocates nothing once they
    // have grown.
    std::vector<WinHoop*> _hoops;
    std::vector<engine::Button*> _buttons;
    std::vector<RewardVideoButton*> _rewardIcons;
};

} // namespace hoophop
