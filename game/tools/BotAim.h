#pragma once
// What the bot taps on a platform, the way a careful player would: first an enemy that chases the
// player or stands in the way of the throw at the hoop (a tap on its body), then the win hoop,
// at a point of its aim box whose ray meets that win hoop and no decoy, at any moment of a moving
// hoop's ride, as a player would (the throw leads a moving hoop). It also keeps the level's
// tally: taps at enemies and how many of them counted as hits, enemies down, decoys.
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Handle.h"
#include "game/combat/Enemy.h"
#include "game/combat/Player.h"
#include "game/combat/WinHoop.h"

namespace engine {
class SceneObject;
} // namespace engine

namespace hoophop {

struct BotTally {
    int enemyTaps = 0;      // taps aimed at an enemy
    int enemyHits = 0;      // of those, the ones that counted as a head or body hit
    int enemies = 0;        // enemies of the level
    int enemiesDown = 0;    // dead or fallen off
    int downUntapped = 0;   // of those, the ones no tap was aimed at (a throw at the hoop, a fall)
    int mostTapsToDown = 0; // the most taps one enemy took before it went down
    int decoys = 0;         // LoseHoops of the level, none of them ever tapped
    int decoyTaps = 0;      // taps whose ray met a decoy first (a bot fault: must stay 0)
};

class BotAim {
public:
    // A chaser is thrown at once it is this near (nearer, it comes at the player head-on and a
    // tap on it sends the ball into it), a guard in the way from this far, units.
    static constexpr float CHASER_RANGE = 5.0f;
    static constexpr float GUARD_RANGE = 7.0f;
    // A guard this close to the ball's path to the hoop is in the way.
    static constexpr float IN_THE_WAY = 0.8f;
    // A tap at an enemy that has not counted within this long missed, seconds.
    static constexpr double HIT_WINDOW = 1.2;
    static constexpr size_t PENDING_ROOM = 16;

    void StartLevel(engine::SceneObject& levelRoot);
    // Follows the taps in flight and the enemies' state; call every frame of play.
    void Track(double now);
    // A screen point on an enemy that must go down before the throw at `hoop`; none if none.
    std::optional<glm::vec2> EnemyTap(Player& player, WinHoop* hoop, glm::vec2 screen, double now);
    // A chaser is on its way (awake, living, within GUARD_RANGE but not yet near): the bot waits
    // for it rather than turning its back on it to throw at the hoop.
    bool Threatened(const Player& player) const;
    // A screen point that throws at the win hoop now; none when it is off screen or hidden behind
    // a decoy everywhere.
    std::optional<glm::vec2> HoopTap(WinHoop& hoop, glm::vec2 screen);
    // Every tap of the level passes here: one whose ray meets a decoy is counted against the bot.
    void NoteTap(glm::vec2 at);
    const BotTally& Tally() const { return _tally; }

private:
    struct Target {
        engine::Handle<Enemy> enemy;
        int hits = 0; // head and body hits seen so far
        int taps = 0;
        bool down = false;
        std::vector<double> pending; // taps not yet resolved, oldest first
    };

    engine::Handle<engine::SceneObject> _root;
    std::vector<Target> _targets;
    BotTally _tally;
};

} // namespace hoophop
