#pragma once
// Turns the camera, never moves it, towards a point given in the target's own axes, closing a
// share (scaled frame time x speed, at most all) of the remaining angle after every frame's
// updates. At time scale 0 it stops turning.
//
// Authored fields:
//   target  what the camera looks at (required)
//   offset  the aim point in the target's right, up and forward axes
//   speed   turning rate (1)
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace hoophop {

class TrainCamera : public engine::Component {
    HH_COMPONENT(TrainCamera)
public:
    engine::Handle<engine::SceneObject> target;
    glm::vec3 offset{0.0f};
    float speed = 1.0f;

    void VisitFields(engine::FieldVisitor& v) override;

protected:
    void OnCreate() override;
    void OnLateUpdate() override;

private:
    engine::Handle<engine::SceneObject> trs;
};

} // namespace hoophop
