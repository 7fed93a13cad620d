#include "app/ContentChecks.h"

#include "app/LevelChecks.h"
#include "game/level/GameData.h"

namespace hoophop {

std::vector<std::string> CheckGameContent(engine::AssetDatabase& content, const std::string& gameDataPath,
                                          std::vector<std::string>* notes) {
    std::vector<std::string> problems;
    auto game = content.LoadAsset<GameData>(gameDataPath);
    if (!game.Ok()) {
        for (const auto& e : game.errors) problems.push_back(e.Text());
        return problems;
    }
    if (!game.value->_levelsData) {
        problems.push_back("data/" + gameDataPath + ".json: /fields/_levelsData: the game needs its levels");
        return problems;
    }
    LevelsData& levels = *game.value->_levelsData;
    std::string file = "data/" + (levels.Path().empty() ? std::string("config/levels") : levels.Path()) + ".json";
    if (levels._levelsToPlay.empty()) problems.push_back(file + ": /fields/_levelsToPlay: the order of play is empty");
    for (size_t i = 0; i < levels._levelsToPlay.size(); ++i) {
        const std::string& id = levels._levelsToPlay[i]._id;
        if (!levels.GetLevelData(id))
            problems.push_back(file + ": /fields/_levelsToPlay/" + std::to_string(i) + "/_id: no level with Id '" + id +
                               "'");
    }
    if (!levels._startPlatform) problems.push_back(file + ": /fields/_startPlatform: no start platform");
    if (!levels._finishPlatform) problems.push_back(file + ": /fields/_finishPlatform: no finish platform");
    for (auto& p : CheckLevels(*game.value, content.Root().Path(), notes)) problems.push_back(std::move(p));
    return problems;
}

} // namespace hoophop
