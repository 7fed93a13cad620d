#pragma once
// Draws one of the built-in meshes at its object's placement with its shared material slots
// (the first slot colours the mesh; several slots exist so a whole set can be swapped, as a
// dead enemy's skin is). Optionally drops a soft blob shadow on the ground under it.
//
// Authored fields:
//   mesh             Box, Sphere, Cylinder, Capsule, Torus, Plane, Cone or Quad (or 0..7)
//   sharedMaterials  the material slots
//   color            used when there is no material
//   shadowRadius     radius of the blob shadow under the object; 0 for none
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldInfo.h"
#include "engine/render/MaterialAsset.h"

namespace engine {

class MeshRenderer : public Component {
    HH_COMPONENT(MeshRenderer)
public:
    int mesh = 0; // a PrimitiveMesh
    // The built-in meshes by name, in PrimitiveMesh's order (MeshRenderer.cpp checks).
    static constexpr EnumName MESHES[] = {{0, "Box"},   {1, "Sphere"}, {2, "Cylinder"}, {3, "Capsule"},
                                          {4, "Torus"}, {5, "Plane"},  {6, "Cone"},     {7, "Quad"}};
    std::vector<Handle<MaterialAsset>> sharedMaterials;
    glm::vec4 color{0.8f, 0.8f, 0.8f, 1.0f};
    float shadowRadius = 0.0f;
    // Not authored: a share of the material's opacity, lowered by code that fades scenery out of
    // the camera's way (1 draws the material as it is).
    float opacity = 1.0f;

    // The material the mesh is drawn with now.
    Material CurrentMaterial() const;
    const std::vector<Handle<MaterialAsset>>& SharedMaterials() const { return sharedMaterials; }
    void SetSharedMaterials(std::vector<Handle<MaterialAsset>> slots) { sharedMaterials = std::move(slots); }
    // Every slot to one material, in place (a body that dies in play changes colour).
    void FillSharedMaterials(MaterialAsset* material) {
        for (auto& slot : sharedMaterials) slot = material;
    }

    void VisitFields(FieldVisitor& v) override;
};

} // namespace engine
