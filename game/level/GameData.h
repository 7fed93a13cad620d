#pragma once
// The root of the game's configuration, held by the DataManager.
//
// Authored fields:
//   _gameplayData  movement, timing and enemy tuning
//   _levelsData    platforms and levels
//   weaponsData    throwing tuning
#include "engine/core/Asset.h"
#include "game/level/GameplayData.h"
#include "game/level/LevelsData.h"
#include "game/level/WeaponsData.h"

namespace hoophop {

class GameData : public engine::Asset {
    HH_ASSET(GameData)
public:
    hoophop::GameplayData& GameplayData() const { return *_gameplayData; }
    hoophop::LevelsData& LevelsData() const { return *_levelsData; }
    hoophop::WeaponsData& WeaponsData() const { return *weaponsData; }

    void VisitFields(engine::FieldVisitor& v) override;

    engine::Handle<hoophop::GameplayData> _gameplayData;
    engine::Handle<hoophop::LevelsData> _levelsData;
    engine::Handle<hoophop::WeaponsData> weaponsData;
};

} // namespace hoophop
