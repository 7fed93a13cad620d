/*
 * Rebuilds the level under a single root object. Init must run first, because it fetches the game
 * data the builders read. A change tears down the old root, waits a frame, then starts the
 * platforms and creates the background and the player. Platform placement carries on over later
 * frames, and _build tells a waiting sequence whether a newer change has replaced it.
 */
#include "game/play/LevelManager.h"

#include "engine/core/Fields.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SceneCamera.h"
#include "game/combat/Player.h"
#include "game/level/DataManager.h"

namespace hoophop {

void LevelManager::VisitFields(engine::FieldVisitor& v) { v("_levelDataEvent", _levelDataEvent); }

void LevelManager::Init() { _data = &DataManager::Instance().GameData(); }

void LevelManager::GoToLevel() { RunAsync(LevelChange()); }

void LevelManager::NextLevel() {
    // Moves the counter and notifies; building the new level is left to GoToLevel.
    persistentLevel.Add(1);
    onIncreaseLevel.Call();
}

engine::Sequence LevelManager::LevelChange() {
    DeleteOldLevel();
    // Taken after DeleteOldLevel has raised the counter: if two requests make it 5 and then 6, the
    // first wakes holding 5, sees 6 and ends.
    uint64_t build = _build;
    co_await engine::NextFrame();
    // Two changes asked for in the same or consecutive frames: only the newest one builds, so
    // there is never a second level root.
    if (build != _build) co_return;
    CreateNewLevel();
}

void LevelManager::DeleteOldLevel() {
    ++_build;
    if (_levelGO) Object().GetScene().Destroy(*_levelGO);
    _currentLevelModel = std::make_shared<LevelModel>();
}

// DeleteOldLevel must have run before, as it makes the model that platforms are added to.
void LevelManager::CreateNewLevel() {
    LevelsData& levels = _data->LevelsData();
    _currentLevelData = levels.GetLevelData(Level());
    // Raised before the new root exists, so listeners get the data but no scene objects yet.
    _levelDataEvent->Invoke(_currentLevelData.Get());
    LevelData& level = *_currentLevelData;
    // Whatever root is still standing (a build from outside the level change) goes first.
    if (_levelGO) Object().GetScene().Destroy(*_levelGO);
    auto& root = Object().GetScene().CreateObject(level.Id);
    root.SetParent(&Object(), true);
    _levelGO = &root;
    CreatePrefabsLevel();
    CreateBackground();
    CreatePlayer();
}

void LevelManager::CreatePrefabsLevel() { RunAsync(BuildPlatforms(_build)); }

Platform& LevelManager::PlacePlatform(Platform& templ, engine::SceneObject& levelNode, engine::Transform*& nextPoint) {
    auto& copy = Object().GetScene().Instantiate(templ.Object(), &levelNode);
    Platform& platform = *copy.GetComponent<Platform>();
    _currentLevelModel->AddPlatform(&platform);
    // Half the start-to-finish vector leads from the platform's start to its root. With ends 8
    // apart along z, a gap of 3 and the last finish at z = 10 facing +z, the root goes to 10 + 3 +
    // 4 = 17 and the start to 13.
    glm::vec3 half = (platform.FinishPlatform().Position() - platform.StartPlatform().Position()) / 2.0f;
    copy.GetTransform().SetPosition(nextPoint->Position() +
                                    nextPoint->Forward() * _data->LevelsData().DistancePlatforms() + half);
    nextPoint = &platform.FinishPlatform();
    return platform;
}

engine::Sequence LevelManager::BuildPlatforms(uint64_t build) {
    auto& levelNode = Object().GetScene().CreateObject("Level");
    levelNode.SetParent(_levelGO.Get(), true);
    engine::Handle<engine::SceneObject> node(&levelNode);
    LevelsData& levels = _data->LevelsData();
    auto& start = Object().GetScene().Instantiate(levels.StartPlatform()->Object(), &levelNode);
    Platform& startPlatform = *start.GetComponent<Platform>();
    _currentLevelModel->AddPlatform(&startPlatform);
    engine::Transform* nextPoint = &startPlatform.FinishPlatform();
    // A raw pointer cannot show that its object was destroyed during a wait; this handle can, so
    // it is renewed with each platform.
    engine::Handle<engine::SceneObject> nextPointObject(&nextPoint->Owner());
    for (size_t i = 0; i < _currentLevelData->Platforms.size(); ++i) {
        PlacePlatform(*_currentLevelData->Platforms[i], levelNode, nextPoint);
        nextPointObject = &nextPoint->Owner();
        co_await engine::NextFrame();
        // A newer level change owns the model now: this build must not add to it.
        if (build != _build || node == nullptr || nextPointObject == nullptr) co_return;
    }
    PlacePlatform(*levels.FinishPlatform(), levelNode, nextPoint);
}

void LevelManager::CreateBackground() {
    Object().GetScene().Instantiate(*_currentLevelData->Backgrounds, _levelGO.Get());
}

void LevelManager::CreatePlayer() {
    auto& copy = Object().GetScene().Instantiate(_data->GameplayData().PlayerTemplate(), _levelGO.Get());
    Player* player = copy.GetComponent<Player>();
    if (!player) throw engine::Failure("the player template '" + copy.Name() + "' carries no Player");
    _player = player;
    // The level's own sky: the clear colour of the cameras the player carries.
    if (_currentLevelData && _currentLevelData->skyColor.a > 0.0f)
        for (auto* camera : copy.GetComponentsInChildren<engine::SceneCamera>(true))
            camera->clearColor = _currentLevelData->skyColor;
    // BuildPlatforms adds to this same model in later frames, so the player may start before the
    // level is complete.
    player->Init(_currentLevelModel);
}

void LevelManager::DescribeOperations(engine::OperationTable& t) {
    t.Add("GoToLevel", [this] { GoToLevel(); });
    t.Add("Restart", [this] { Restart(); });
    t.Add("NextLevel", [this] { NextLevel(); });
}

} // namespace hoophop
