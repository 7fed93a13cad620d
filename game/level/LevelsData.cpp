/*
 * Maps a level counter to its data in two steps: the counter wraps over the order of play to give
 * an Id, and the Id is then searched among the existing levels.
 */
#include "game/level/LevelsData.h"

#include "engine/core/Errors.h"

namespace hoophop {

LevelData* LevelsData::GetLevelData(int level) const {
    int n = static_cast<int>(_levelsToPlay.size());
    if (n == 0) throw engine::IndexOutOfRange(static_cast<size_t>(level), 0);
    // With 3 entries, level 7 gives index 1.
    int index = level % n; // truncated: a negative level with a remainder fails below
    if (index < 0) throw engine::IndexOutOfRange(static_cast<size_t>(index), _levelsToPlay.size());
    return GetLevelData(_levelsToPlay[static_cast<size_t>(index)]._id);
}

LevelData* LevelsData::GetLevelData(const std::string& id) const {
    // Empty handles are skipped, and of two levels with the same Id the earlier one wins.
    for (const auto& l : _levelsData)
        if (l && l->Id == id) return l.Get();
    return nullptr;
}

std::vector<std::string> LevelsData::GetLevelIds() const {
    std::vector<std::string> ids;
    // An empty handle adds an empty string, so positions match _levelsData.
    for (const auto& l : _levelsData) ids.push_back(l ? l->Id : std::string());
    return ids;
}

} // namespace hoophop
