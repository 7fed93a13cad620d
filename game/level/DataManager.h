#pragma once
// Holds the root of the game's configuration. Must be placed in the scene with its asset.
//
// Authored fields:
//   _gameData  the configuration root
#include "game/foundation/base/Manager.h"
#include "game/level/GameData.h"

namespace hoophop {

class DataManager : public Manager<DataManager> {
    HH_COMPONENT(DataManager)
public:
    hoophop::GameData& GameData() const { return *_gameData; }
    void VisitFields(engine::FieldVisitor& v) override;

    engine::Handle<hoophop::GameData> _gameData;
};

} // namespace hoophop
