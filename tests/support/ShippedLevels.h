#pragma once
// The order of play as a data folder has it, read with the game's own loader, so that tests
// follow the content instead of naming it: a designer adds, removes or reorders levels in data/
// and every test still knows which level is played where, how many there are, and which of them
// has a decoy or a chaser to test against.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/content/AssetDatabase.h"
#include "engine/core/SceneObject.h"
#include "game/level/GameData.h"
#include "game/level/Platform.h"

namespace hoophop::test {

class ShippedLevels {
public:
    // The data folder of the source tree unless told.
    explicit ShippedLevels(const std::filesystem::path& data = {});

    // How many entries the order of play has: the game plays entry i at level i, wrapping.
    size_t Count() const { return Levels().LevelsToPlay().size(); }
    // The level played at a 0-based level number, wrapping as the game does.
    LevelData& At(size_t level) const;
    const std::string& Id(size_t level) const { return At(level).Id; }
    using PlatformTest = std::function<bool(const Platform&)>;
    // Whether one of a level's own platforms fits.
    bool HasPlatform(size_t level, const PlatformTest& fits) const;
    // The first level (0-based) whose first own platform, the one the player jumps to from the
    // shared start, fits; none when no level opens so.
    std::optional<size_t> FirstLevelOpeningWith(const PlatformTest& fits) const;

    LevelsData& Levels() const { return _game->LevelsData(); }
    GameData& Game() const { return *_game; }
    engine::AssetDatabase& Content() const { return *_content; }

private:
    std::unique_ptr<engine::AssetDatabase> _content;
    GameData* _game = nullptr;
};

// Whether a platform carries a component of kind T anywhere below it (inactive ones too).
template <class T>
bool Carries(const Platform& platform) {
    return !platform.Object().GetComponentsInChildren<T>(true).empty();
}

} // namespace hoophop::test
