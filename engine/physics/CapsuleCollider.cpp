/*
 * Keeps a capsule's radius, height and axis, and turns them into a world-space shape. A setter
 * that changes a value ends in ShapeChanged, which rebuilds a physics object that already exists;
 * setting an equal value costs nothing.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Errors.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"

namespace engine {

void CapsuleCollider::SetRadius(float radius) {
    if (_radius == radius) {
        return;
    }
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (_height == height) {
        return;
    }
    _height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    // Tested before the equality check, so a bad value loaded through the fields still throws when
    // set again.
    if (direction < 0 || direction > 2) {
        throw Failure("capsule direction " + std::to_string(direction) + " is not 0, 1 or 2");
    }
    if (_direction == direction) {
        return;
    }
    _direction = direction;
    ShapeChanged();
}

ShapeDesc CapsuleCollider::ScaledShape(const glm::vec3& lossyScale) const {
    int axis = _direction;
    if (axis < 0 || axis > 2) {
        // Authored content may carry anything; the world logs it and uses y as well.
        axis = 1;
        Log::Error("CapsuleCollider on '" + Name() + "': direction " + std::to_string(_direction) +
                   " is not 0, 1 or 2, using 1");
    }
    const glm::vec3 s(std::abs(lossyScale.x), std::abs(lossyScale.y), std::abs(lossyScale.z));
    const float along = s[axis];
    // The modulo picks the two axes other than the long one. With scale (2, 3, -4) and axis 1,
    // along is 3 and across is max(4, 2) = 4, so radius 0.5 becomes 2 and height 2 becomes 6.
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    return ShapeDesc::Capsule(_radius * across, _height * along, axis, Center() * lossyScale);
}

void CapsuleCollider::VisitShapeFields(FieldVisitor& visitor) {
    visitor("radius", _radius, {0, MAX_DISTANCE});
    visitor("height", _height, {0, MAX_DISTANCE});
    static constexpr EnumName AXES[] = {{0, "X"}, {1, "Y"}, {2, "Z"}};
    visitor("direction", _direction, FieldInfo::Named(AXES));
}

} // namespace engine
