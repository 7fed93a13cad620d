#pragma once
// The chaser clock: for a player who never taps, how long after landing on a platform each
// chaser that wakes there reaches the player and ends the level. It follows the player along
// the chain as play moves it (standing on waypoint 0 of each platform, jumping between them on
// the jump's own curve and timing), wakes a chaser the moment the player's enemy detector meets
// the chaser's, waits the whole seconds of the chase wait, then walks the chaser straight at
// the player at the chase speed until its reach trigger meets the player's body. The chaser is
// taken to walk on the player's ground the whole way, so a step or a slope never lengthens the
// clock: the figure is the least time the player can have.
#include <cstddef>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/combat/Enemy.h"
#include "game/level/GameplayData.h"
#include "game/level/Platform.h"

namespace hoophop {

class ChaseClock {
public:
    // A platform of a level's chain, moved as the level build moves it (never rotated).
    struct Placed {
        const Platform* platform = nullptr;
        glm::vec3 shift{0.0f};
    };
    struct Chaser {
        const Enemy* enemy = nullptr;
        size_t home = 0;         // the chain index of the platform it stands on
        size_t woken = 0;        // the chain index of the platform the player stands on when it wakes
        bool beforeJump = false; // it wakes while the player still stands on the platform before
        float seconds = 0.0f;    // from the landing on `woken` to the reach; infinite when it never reaches
    };

    explicit ChaseClock(const GameplayData& tuning);
    // Every chaser of the chain (enemies that chase and whose reach can end the level), with the
    // platform where it wakes and its clock; chasers that never wake are left out.
    std::vector<Chaser> Measure(const std::vector<Placed>& chain) const;

private:
    const GameplayData& _tuning;
    glm::vec3 _detectorOffset{0.0f}; // the player's enemy detector from the player's feet
    float _detectorRadius = 0.0f;
    glm::vec3 _bodyLow{0.0f}, _bodyHigh{0.0f}; // the body capsule's axis from the feet
    float _bodyRadius = 0.0f;
};

} // namespace hoophop
