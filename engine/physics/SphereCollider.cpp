/*
 * Holds a sphere's radius, announces real changes to it through ShapeChanged, and builds the
 * world-scaled shape from it.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"

namespace engine {

void SphereCollider::SetRadius(float radius) {
    if (_radius == radius) {
        return;
    }
    _radius = radius;
    ShapeChanged();
}

ShapeDesc SphereCollider::ScaledShape(const glm::vec3& lossyScale) const {
    // Signs are dropped so mirroring can't make the radius negative: scale (-3, 1, 2) turns 0.5
    // into 1.5, while the centre below still flips in x.
    const float s = std::max({std::abs(lossyScale.x), std::abs(lossyScale.y), std::abs(lossyScale.z)});
    return ShapeDesc::Sphere(_radius * s, Center() * lossyScale);
}

void SphereCollider::VisitShapeFields(FieldVisitor& visitor) { visitor("radius", _radius, {0, MAX_DISTANCE}); }

} // namespace engine
