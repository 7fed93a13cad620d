#pragma once
// Combat on the real content of data/ without the whole game: the configuration installed as the
// game's, the world's gravity as the player sets it, and builders for balls, floors and taps.
#include <glm/glm.hpp>

#include "engine/core/SceneObject.h"
#include "game/level/GameData.h"
#include "game/level/Projectile.h"
#include "tests/support/DataFixture.h"

namespace hoophop::test {

class CombatFixture : public DataFixture {
protected:
    ~CombatFixture() override;

    GameData& Config() { return Asset<GameData>("config/game"); }
    WeaponsData& Weapons() { return Config().WeaponsData(); }
    GameplayData& Gameplay() { return Config().GameplayData(); }

    // A DataManager holding config/game, as the scene has it, and the world's gravity the
    // player would set. Call before spawning anything that reads the configuration.
    void InstallConfig();
    // A copy of templates/ball at `at`, moving with `velocity`.
    Projectile& Ball(glm::vec3 at, glm::vec3 velocity);
    // A static box on the Ground layer.
    engine::SceneObject& Floor(glm::vec3 center, glm::vec3 size);

    // Whether the current level stands whole: every platform placed, with the start and the finish.
    static bool LevelBuilt();
    // A press of the primary pointer in one frame and its release in the next.
    void Tap(glm::vec2 screen);
    // Runs frames one at a time until `done` holds; false when it did not within `limit`.
    template <class F>
    bool FramesUntil(F&& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
};

} // namespace hoophop::test
