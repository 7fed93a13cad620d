/*
 * Gives the field visitor a level's name, scenery, platform templates and sky colour.
 */
#include "game/level/LevelData.h"

#include "engine/core/Fields.h"
#include "game/level/Platform.h"

namespace hoophop {

void LevelData::VisitFields(engine::FieldVisitor& v) {
    v("Id", Id);
    v("Backgrounds", Backgrounds);
    v("Platforms", Platforms);
    v("skyColor", skyColor);
}

} // namespace hoophop
