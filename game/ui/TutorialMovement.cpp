/*
 * Traces the figure-eight by turning the engine's time into an angle each frame and setting the
 * local position from it.
 */
#include "game/ui/TutorialMovement.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"

namespace hoophop {

void TutorialMovement::VisitFields(engine::FieldVisitor& v) {
    v("radiusX", radiusX, {0, engine::MAX_DISTANCE});
    v("radiusY", radiusY, {0, engine::MAX_DISTANCE});
    v("speed", speed, {0, engine::MAX_SPEED});
}

glm::vec3 TutorialMovement::PositionAt(float theta) const {
    // The divisor stays between 2 and 4, so k runs from 0.5 to 1 and nothing divides by zero.
    float k = 2.0f / (3.0f - std::cos(2.0f * theta));
    return {radiusX * k * std::cos(theta), radiusY * 0.5f * k * std::sin(2.0f * theta), 0.0f};
}

void TutorialMovement::OnUpdate() {
    GetTransform().SetLocalPosition(PositionAt(engine::Time::TimeSinceStart() * speed));
}

} // namespace hoophop
