#pragma once
// A box collider. Authored fields: isTrigger, center, size (full extents along the object's own
// x, y, z), friction, restitution.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
    HH_COMPONENT(BoxCollider)
public:
    const glm::vec3& Size() const { return _size; }
    void SetSize(const glm::vec3& size);
    ShapeDesc ScaledShape(const glm::vec3& lossyScale) const override;

protected:
    void VisitShapeFields(FieldVisitor& visitor) override;

private:
    glm::vec3 _size{1.0f};
};

} // namespace engine
