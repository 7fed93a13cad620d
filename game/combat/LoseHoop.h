#pragma once
// An aim target on a hoop that sends the throw to the very point the tap's ray hit (a miss).
//
// Authored fields:
//   _maxYHight  apex of the throw above the release point, units
#include "engine/core/Component.h"

namespace hoophop {

class LoseHoop : public engine::Component {
    HH_COMPONENT(LoseHoop)
public:
    float MAXYHight() const { return _maxYHight; }
    void VisitFields(engine::FieldVisitor& v) override;

private:
    float _maxYHight = 0.0f;
};

} // namespace hoophop
