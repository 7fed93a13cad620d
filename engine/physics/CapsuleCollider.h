#pragma once
// A capsule collider. Authored fields: isTrigger, center, radius, height (tip to tip, caps
// included; below 2·radius it is a sphere), direction (the long axis: 0 = x, 1 = y, 2 = z),
// friction, restitution. The height scales with the long axis, the radius with the larger of the
// other two.
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
    HH_COMPONENT(CapsuleCollider)
public:
    float Radius() const { return _radius; }
    float Height() const { return _height; }
    int Direction() const { return _direction; }
    void SetRadius(float radius);
    void SetHeight(float height);
    // Values outside 0..2 fail.
    void SetDirection(int direction);
    ShapeDesc ScaledShape(const glm::vec3& lossyScale) const override;

protected:
    void VisitShapeFields(FieldVisitor& visitor) override;

private:
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

} // namespace engine
