#pragma once
// An aim target on a hoop: a throw at it flies to the win point, placed so the ball drops down
// through the ring. A hoop carried by playing LocalPosition tweens (a carriage riding its track)
// is thrown at where its win point will be when the ball arrives, read from the tweens' own
// path; a hoop at rest is thrown at where it stands.
//
// Authored fields:
//   _maxYHight  apex of the throw above the release point, units
//   _winPos     the win point
#include "engine/core/Component.h"
#include "game/level/LaunchData.h"

namespace hoophop {

class WinHoop : public engine::Component {
    HH_COMPONENT(WinHoop)
public:
    glm::vec3 Position() const;
    float MAXYHight() const { return _maxYHight; }
    // Where the win point will be after `seconds` of play, following the playing LocalPosition
    // tweens of it and the objects that carry it; where it is now when none carries it.
    glm::vec3 PositionAfter(float seconds) const;
    // Whether a playing tween carries the win point.
    bool Moving() const;
    // The throw from `from` that meets the win point: at rest, the solved arc to where it stands;
    // carried, the arc to where it will be at the ball's arrival.
    LaunchData LaunchFrom(glm::vec3 from, float gravity) const;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    float _maxYHight = 0.0f;
    engine::Handle<engine::SceneObject> _winPos;
};

} // namespace hoophop
