/*
 * Reads a data folder's order of play and answers questions about it by level number. The
 * constructor refuses a missing or empty order, and the lookups rely on that. The two searches go
 * through At, so they see the same level for a number as a direct lookup does.
 */
#include "tests/support/ShippedLevels.h"

#include "engine/core/Errors.h"
#include "engine/core/SceneObject.h"
#include "game/GameSeam.h"
#include "game/level/Platform.h"

namespace hoophop::test {

ShippedLevels::ShippedLevels(const std::filesystem::path& data) {
    _content = std::make_unique<engine::AssetDatabase>(
        data.empty() ? std::filesystem::path(HOOPHOP_SOURCE_DIR) / "data" : data, GameTypeRegistry(), LayerByName);
    auto game = _content->LoadAsset<GameData>("config/game");
    if (!game.Ok()) throw engine::Failure(game.ErrorText());
    _game = game.value;
    // _levelsData is tested before Count, which reads through it.
    if (!_game->_levelsData || Count() == 0) throw engine::Failure("the data folder has no order of play");
}

LevelData& ShippedLevels::At(size_t level) const {
    // With 10 entries, level 12 gives entry 2. The constructor's check for an empty order keeps
    // the divisor above zero.
    LevelData* data = Levels().GetLevelData(static_cast<int>(level % Count()));
    if (!data) throw engine::Failure("the order of play names a level that does not exist");
    return *data;
}

bool ShippedLevels::HasPlatform(size_t level, const PlatformTest& fits) const {
    for (const auto& platform : At(level).Platforms)
        if (platform && fits(*platform)) return true;
    return false;
}

std::optional<size_t> ShippedLevels::FirstLevelOpeningWith(const PlatformTest& fits) const {
    for (size_t level = 0; level < Count(); ++level) {
        const auto& platforms = At(level).Platforms;
        // Only the first slot counts: a level whose first entry is empty is passed over, even if a
        // later platform would fit.
        if (!platforms.empty() && platforms[0] && fits(*platforms[0])) return level;
    }
    return std::nullopt;
}

} // namespace hoophop::test
