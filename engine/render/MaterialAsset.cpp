/*
 * Ties the authored names color and unlit to the asset's fields.
 */
#include "engine/render/MaterialAsset.h"

#include "engine/core/Fields.h"

namespace engine {

void MaterialAsset::VisitFields(FieldVisitor& v) {
    v("color", color);
    v("unlit", unlit);
}

} // namespace engine
