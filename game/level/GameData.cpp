/*
 * Presents the three configuration sections to the field visitor, `weaponsData` without a leading
 * underscore.
 */
#include "game/level/GameData.h"

#include "engine/core/Fields.h"

namespace hoophop {

void GameData::VisitFields(engine::FieldVisitor& v) {
    v("_gameplayData", _gameplayData);
    v("_levelsData", _levelsData);
    v("weaponsData", weaponsData);
}

} // namespace hoophop
