/*
 * Lets a visitor reach the level Id an entry stores.
 */
#include "game/level/LevelSelectData.h"

#include "engine/core/Fields.h"

namespace hoophop {

void LevelSelectData::VisitFields(engine::FieldVisitor& v) { v("_id", _id); }

} // namespace hoophop
