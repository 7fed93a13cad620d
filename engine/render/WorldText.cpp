/*
 * Hands the label's authored fields, with their names and number ranges, to whichever visitor asks
 * for them.
 */
#include "engine/render/WorldText.h"

#include "engine/core/Fields.h"

namespace engine {

void WorldText::VisitFields(FieldVisitor& v) {
    v("text", text);
    v("fontSize", fontSize, {1, 1000});
    v("unitsPerPixel", unitsPerPixel, {0, 100});
    v("color", color);
    v("bold", bold);
    v("outline", outline, {0, 100});
}

} // namespace engine
