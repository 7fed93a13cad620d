#pragma once
// Lets the player feel a throw that came to nothing. The first time a ball touches the ground
// (an object on the Ground layer) having gone through no hoop's ring and struck no enemy, its
// authored calls are made, once per ball: a soft sound, a small "MISS" where it landed. A ball
// that scored or hit first and then drops to the ground is no miss; neither is one that never
// lands (thrown off into the void, it is seen flying away).
//
// Authored fields:
//   onMiss  calls (AuthoredCall) made at the miss; `object` "#" is the ball, where it landed
#include <vector>

#include "engine/core/Component.h"
#include "game/foundation/helpers/AuthoredCall.h"

namespace hoophop {

class MissFeedback : public engine::Component {
    HH_COMPONENT(MissFeedback)
public:
    std::vector<AuthoredCall> onMiss;

    // Whether this ball has been a miss.
    bool Missed() const { return _missed; }

    void VisitFields(engine::FieldVisitor& v) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

protected:
    void OnPrepare() override { PrepareCalls(onMiss); }

private:
    bool _hitEnemy = false;
    bool _missed = false;
};

} // namespace hoophop
