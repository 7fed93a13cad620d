#pragma once
// One entry of the order of play: the Id of the level played at that position.
#include <string>
#include <vector>

#include "engine/core/FieldInterfaces.h"

namespace hoophop {

struct LevelSelectData {
    static constexpr const char* GameDataPath = "Assets/Data/GameData.asset";
    const std::string& Id() const { return _id; }
    std::vector<std::string> GetAllChunksId() const { return {}; }

    std::string _id;
    void VisitFields(engine::FieldVisitor& v);
};

} // namespace hoophop
