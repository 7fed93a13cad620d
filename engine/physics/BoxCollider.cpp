/*
 * Keeps a box's size and scales it into a world-space shape on request.
 */
#include "engine/physics/BoxCollider.h"

#include <glm/common.hpp>

#include "engine/core/Fields.h"

namespace engine {

void BoxCollider::SetSize(const glm::vec3& size) {
    if (_size == size) {
        return;
    }
    _size = size;
    ShapeChanged();
}

ShapeDesc BoxCollider::ScaledShape(const glm::vec3& lossyScale) const {
    // The centre keeps the scale's sign: at scale -2, size 1 becomes 2 but centre 1 becomes -2.
    return ShapeDesc::Box(_size * glm::abs(lossyScale), Center() * lossyScale);
}

void BoxCollider::VisitShapeFields(FieldVisitor& visitor) { visitor("size", _size, FieldInfo::Unit("units")); }

} // namespace engine
