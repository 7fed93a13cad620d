#pragma once
// An aim target on a hoop: a throw at it flies to the win point, placed so the ball drops down
// through the ring.
//
// Authored fields:
//   _maxYHight  apex of the throw above the release point, units
//   _winPos     the win point
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace hoophop {

class WinHoop : public engine::Component {
    HH_COMPONENT(WinHoop)
public:
    glm::vec3 Position() const { return _winPos->GetTransform().Position(); }
    float MAXYHight() const { return _maxYHight; }
    void VisitFields(engine::FieldVisitor& v) override {
        v("_maxYHight", _maxYHight);
        v("_winPos", _winPos);
    }

private:
    float _maxYHight = 0.0f;
    engine::Handle<engine::SceneObject> _winPos;
};

} // namespace hoophop
