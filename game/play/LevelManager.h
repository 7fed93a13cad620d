#pragma once
// Keeps the level counter (stored under "Level") and builds and tears down levels: a level
// change destroys the old level root, waits a frame, then builds the level the counter selects,
// placing the start platform and the first level platform at once and one more platform per
// frame, the finish platform last.
//
// Authored fields:
//   _levelDataEvent  the level-data channel, raised with every newly built level
#include <climits>
#include <memory>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Sequence.h"
#include "game/combat/Player.h"
#include "game/foundation/base/Manager.h"
#include "game/foundation/channels/LevelDataEventSO.h"
#include "game/foundation/helpers/CallbackList.h"
#include "game/foundation/helpers/PersistentInt.h"
#include "game/level/GameData.h"
#include "game/level/LevelModel.h"

namespace engine {
class SceneObject;
} // namespace engine

namespace hoophop {

class LevelManager : public Manager<LevelManager> {
    HH_COMPONENT(LevelManager)
public:
    static constexpr const char* LEVEL_KEY = "Level";
    // The highest counter the game can use: the number shown (GetLevelText) is the counter + 1.
    // A stored counter outside 0..MAX_LEVEL is reported and read as the nearest end; a win at
    // MAX_LEVEL keeps it there.
    static constexpr int MAX_LEVEL = INT_MAX - 1;

    PersistentInt persistentLevel{LEVEL_KEY, 0, 0, MAX_LEVEL};
    CallbackList<> onIncreaseLevel;

    int Level() { return persistentLevel.Value(); }
    void Init();
    void GoToLevel();
    void Restart() { GoToLevel(); }
    void NextLevel();
    std::string GetLevelText() { return std::to_string(Level() + 1); }

    void DeleteOldLevel();
    void CreateNewLevel();
    void CreatePrefabsLevel();
    void CreateBackground();
    void CreatePlayer();

    engine::SceneObject* LevelRoot() const { return _levelGO.Get(); }
    LevelModel* CurrentLevelModel() const { return _currentLevelModel.get(); }
    LevelData* CurrentLevelData() const { return _currentLevelData.Get(); }

    void VisitFields(engine::FieldVisitor& v) override;
    void DescribeOperations(engine::OperationTable& t) override;

private:
    engine::Sequence LevelChange();
    engine::Sequence BuildPlatforms(uint64_t build);
    Platform& PlacePlatform(Platform& templ, engine::SceneObject& levelNode, engine::Transform*& nextPoint);

    engine::Handle<LevelDataEventSO> _levelDataEvent;
    engine::Handle<GameData> _data;
    engine::Handle<engine::SceneObject> _levelGO;
    engine::Handle<LevelData> _currentLevelData;
    engine::Handle<Player> _player;
    std::shared_ptr<LevelModel> _currentLevelModel;
    // Every level change starts a new build; an older build still placing platforms stops.
    uint64_t _build = 0;
};

} // namespace hoophop
