#pragma once
// A sphere collider. Authored fields: isTrigger, center, radius, friction, restitution. Under a
// non-uniform scale the radius follows the largest axis.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
    HH_COMPONENT(SphereCollider)
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    ShapeDesc ScaledShape(const glm::vec3& lossyScale) const override;

protected:
    void VisitShapeFields(FieldVisitor& visitor) override;

private:
    float _radius = 0.5f;
};

} // namespace engine
