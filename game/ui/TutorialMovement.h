#pragma once
// Moves its scene node along a figure-eight around its parent, for tutorial animations: the
// lemniscate x = radiusX k cos t, y = radiusY k sin 2t / 2 with k = 2 / (3 - cos 2t) and
// t = scaled time since start x speed. x stays within +-radiusX, y within +-radiusY / (2 sqrt 2),
// and one loop takes 2 pi / speed seconds; slow motion slows it and a time scale of 0 stops it.
//
// Authored fields:
//   radiusX  horizontal half-width (2)
//   radiusY  vertical scale (2)
//   speed    radians per second (2)
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace hoophop {

class TutorialMovement : public engine::Component {
    HH_COMPONENT(TutorialMovement)
public:
    float radiusX = 2.0f;
    float radiusY = 2.0f;
    float speed = 2.0f;

    // The local position at angle theta.
    glm::vec3 PositionAt(float theta) const;

    void VisitFields(engine::FieldVisitor& v) override;

protected:
    void OnUpdate() override;
};

} // namespace hoophop
