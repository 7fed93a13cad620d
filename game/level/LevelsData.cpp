/*
 * Turns a level number into a level in two steps: the number wraps into the order of play, and the
 * Id found there is searched for among the levels. The order is the authored one when present,
 * otherwise one derived from the level list. The upgrade folds an authored order into the list
 * itself, so that the derived order then says the same.
 */
#include "game/level/LevelsData.h"

#include <nlohmann/json.hpp>

#include "engine/core/Errors.h"
#include "engine/core/Fields.h"
#include "game/level/Platform.h"

namespace hoophop {

void LevelsData::VisitFields(engine::FieldVisitor& v) {
    v("_startPlatform", _startPlatform);
    v("_finishPlatform", _finishPlatform);
    v("_distancePlatforms", _distancePlatforms, {0, engine::MAX_DISTANCE});
    v("_levelsToPlay", _levelsToPlay);
    v("_levelsData", _levelsData);
}

LevelData* LevelsData::GetLevelData(int level) const {
    const std::vector<LevelSelectData>& order = LevelsToPlay();
    int n = static_cast<int>(order.size());
    if (n == 0) throw engine::IndexOutOfRange(static_cast<size_t>(level), 0);
    // With 3 levels, 7 plays index 1 and -3 plays index 0, while -4 leaves -1 and throws.
    int index = level % n; // truncated: a negative level with a remainder fails below
    if (index < 0) throw engine::IndexOutOfRange(static_cast<size_t>(index), order.size());
    return GetLevelData(order[static_cast<size_t>(index)]._id);
}

const std::vector<LevelSelectData>& LevelsData::LevelsToPlay() const {
    if (!_levelsToPlay.empty()) return _levelsToPlay;
    // The derived order is kept in a member because callers receive a reference to it; it is
    // refilled when its length differs from the level list's. An empty handle still takes an
    // entry, with an empty Id, so positions stay aligned.
    if (_listOrder.size() != _levelsData.size()) {
        _listOrder.clear();
        for (const auto& l : _levelsData) _listOrder.push_back(LevelSelectData{l ? l->Id : std::string()});
    }
    return _listOrder;
}

void LevelsData::UpgradeFields(nlohmann::ordered_json& fields, engine::UpgradeNotes& notes) const {
    if (_levelsToPlay.empty() || !fields.contains("_levelsToPlay")) return;
    const auto& written = fields["_levelsData"];
    // The written array and the loaded levels are matched by index below, so their lengths must
    // agree.
    if (!written.is_array() || written.size() != _levelsData.size()) return;
    std::vector<bool> taken(_levelsData.size(), false);
    nlohmann::ordered_json inOrder = nlohmann::ordered_json::array();
    for (const auto& entry : _levelsToPlay) {
        size_t found = _levelsData.size();
        for (size_t i = 0; i < _levelsData.size(); ++i)
            if (_levelsData[i] && _levelsData[i]->Id == entry._id) found = i;
        if (found == _levelsData.size() || taken[found]) return; // played twice, or not listed: one list cannot say it
        taken[found] = true;
        // Copies the entry as written, not the Id: levels written [a, b] and played B, A become
        // [b, a].
        inOrder.push_back(written[found]);
    }
    for (bool played : taken)
        if (!played) return; // listed but never played (--validate warns): one list cannot say it
    // Built aside and moved in at the end, so every early return above leaves the written order
    // untouched; copying key by key keeps the other fields in their places.
    nlohmann::ordered_json rewritten = nlohmann::ordered_json::object();
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        if (it.key() == "_levelsToPlay") continue;
        rewritten[it.key()] = it.key() == "_levelsData" ? inOrder : *it;
    }
    fields = std::move(rewritten);
    notes.emplace_back("/fields/_levelsToPlay: each level listed once, in _levelsData in the order of play");
}

// Skips empty handles and returns the first match, or null, which the lookup by number passes on
// to its caller.
LevelData* LevelsData::GetLevelData(const std::string& id) const {
    for (const auto& l : _levelsData)
        if (l && l->Id == id) return l.Get();
    return nullptr;
}

std::vector<std::string> LevelsData::GetLevelIds() const {
    std::vector<std::string> ids;
    for (const auto& l : _levelsData) ids.push_back(l ? l->Id : std::string());
    return ids;
}

} // namespace hoophop
