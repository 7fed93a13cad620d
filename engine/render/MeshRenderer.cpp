/*
 * Exposes the authored fields and works out the material to draw with: the first slot's, or plain
 * lit color when that slot is missing or null.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Fields.h"

namespace engine {

void MeshRenderer::VisitFields(FieldVisitor& v) {
    v("mesh", mesh, FieldInfo::Named(MESHES));
    v("sharedMaterials", sharedMaterials);
    v("color", color);
    v("shadowRadius", shadowRadius, {0, MAX_DISTANCE});
}

Material MeshRenderer::CurrentMaterial() const {
    Material m = !sharedMaterials.empty() && sharedMaterials.front() ? sharedMaterials.front()->ToMaterial()
                                                                     : Material{color, NO_TEXTURE, false};
    // Scales a copy, so the shared asset keeps its own alpha.
    m.baseColour.a *= opacity;
    return m;
}

} // namespace engine
