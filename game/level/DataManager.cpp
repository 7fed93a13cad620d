/*
 * Hands the configuration root to the field visitor under its authored name.
 */
#include "game/level/DataManager.h"

#include "engine/core/Fields.h"

namespace hoophop {

void DataManager::VisitFields(engine::FieldVisitor& v) { v("_gameData", _gameData); }

} // namespace hoophop
