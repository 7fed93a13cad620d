#pragma once
// The platforms every level shares, their spacing, the levels and the order of play.
//
// Authored fields:
//   _startPlatform, _finishPlatform  the first and last platform templates of every level
//   _distancePlatforms               gap from one platform's finish point to the next's start,
//                                    along the finish point's forward direction
//   _levelsData                      the levels, in the order of play: entry i is played at
//                                    level i (wrapping)
//   _levelsToPlay                    the older form's order of play, by the levels' Ids, which
//                                    listed every level twice; left out, _levelsData's order is
//                                    played. --validate --upgrade rewrites it as _levelsData.
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "game/level/LevelData.h"
#include "game/level/LevelSelectData.h"

namespace hoophop {

class Platform;

class LevelsData : public engine::Asset {
    HH_ASSET(LevelsData)
public:
    Platform* StartPlatform() const { return _startPlatform.Get(); }
    Platform* FinishPlatform() const { return _finishPlatform.Get(); }
    float DistancePlatforms() const { return _distancePlatforms; }
    const std::vector<LevelSelectData>& LevelsToPlay() const;
    std::vector<engine::Handle<LevelData>>& Levels() { return _levelsData; }

    // The level played at a level number; none when the order names no existing level.
    LevelData* GetLevelData(int level) const;
    LevelData* GetLevelData(const std::string& id) const;
    std::vector<std::string> GetLevelIds() const;

    void VisitFields(engine::FieldVisitor& v) override;
    // The older form (each level by its path in _levelsData and again by its Id in the order of
    // play) as _levelsData alone, in the order of play, where that says the same: every level
    // listed played exactly once. Otherwise it is left as it is.
    void UpgradeFields(nlohmann::ordered_json& fields, engine::UpgradeNotes& notes) const override;

    engine::Handle<Platform> _startPlatform;
    engine::Handle<Platform> _finishPlatform;
    float _distancePlatforms = 0.0f;
    std::vector<LevelSelectData> _levelsToPlay;
    std::vector<engine::Handle<LevelData>> _levelsData;

private:
    mutable std::vector<LevelSelectData> _listOrder; // the order of play when _levelsToPlay is left out
};

} // namespace hoophop
