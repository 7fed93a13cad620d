#include "engine/render/MeshRenderer.h"

namespace engine {

Material MeshRenderer::CurrentMaterial() const {
    if (!sharedMaterials.empty() && sharedMaterials.front()) return sharedMaterials.front()->ToMaterial();
    return Material{color, NO_TEXTURE, false};
}

} // namespace engine
