#pragma once
// Holds the camera through which the player's taps are cast.
//
// Authored fields:
//   _camera  the scene camera
#include "engine/core/Component.h"
#include "engine/render/SceneCamera.h"

namespace hoophop {

class CameraManager : public engine::Component {
    HH_COMPONENT(CameraManager)
public:
    engine::SceneCamera& Camera() const { return *_camera; }
    void VisitFields(engine::FieldVisitor& v) override;

private:
    engine::Handle<engine::SceneCamera> _camera;
};

} // namespace hoophop
