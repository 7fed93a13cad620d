#pragma once
// An authored material: a colour (alpha below 1 is see-through) and whether light applies.
//
// Authored fields:
//   color  the base colour
//   unlit  show the colour as it is, without light
#include <glm/glm.hpp>

#include "engine/core/Asset.h"
#include "engine/render/Material.h"

namespace engine {

class MaterialAsset : public Asset {
    HH_ASSET(MaterialAsset)
public:
    glm::vec4 color{1.0f};
    bool unlit = false;

    Material ToMaterial() const { return Material{color, NO_TEXTURE, unlit}; }
    void VisitFields(FieldVisitor& v) override;
};

} // namespace engine
