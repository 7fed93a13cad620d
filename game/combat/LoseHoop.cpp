/*
 * Exposes the throw's apex height, with a range spanning negative and positive values.
 */
#include "game/combat/LoseHoop.h"

#include "engine/core/Fields.h"

namespace hoophop {

void LoseHoop::VisitFields(engine::FieldVisitor& v) {
    v("_maxYHight", _maxYHight, {-engine::MAX_DISTANCE, engine::MAX_DISTANCE});
}

} // namespace hoophop
