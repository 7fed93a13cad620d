/*
 * Takes the first shared material if that slot is filled, else the plain colour, and scales its
 * alpha by opacity.
 */
#include "engine/render/MeshRenderer.h"

namespace engine {

Material MeshRenderer::CurrentMaterial() const {
    Material m = !sharedMaterials.empty() && sharedMaterials.front() ? sharedMaterials.front()->ToMaterial()
                                                                     : Material{color, NO_TEXTURE, false};
    m.baseColour.a *= opacity;
    return m;
}

} // namespace engine
