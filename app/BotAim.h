#pragma once
// Where the bot taps while it stands on a platform: at a living enemy that follows it and is
// close enough to catch the ball (knock it down first), else at the centre of the platform's
// WinHoop aim collider. Only points the main camera sees count; none when there is nothing to
// tap at.
#include <optional>

#include <glm/glm.hpp>

namespace engine {
class SceneObject;
}

namespace hoophop {

class Platform;
class Player;

class BotAim {
public:
    // Enemies nearer the player than this are shot before the hoop.
    static constexpr float ENEMY_REACH = 6.0f;

    static std::optional<glm::vec2> Pick(const Player& player, engine::SceneObject& levelRoot, const Platform& platform,
                                         glm::vec2 screenSize);
};

} // namespace hoophop
