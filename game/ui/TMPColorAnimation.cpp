/*
 * Moves a progress value between 0 and 1 each frame, turning round at the ends, and blends the
 * label's colour from it.
 */
#include "game/ui/TMPColorAnimation.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/time/Time.h"

namespace hoophop {

void TMPColorAnimation::VisitFields(engine::FieldVisitor& v) {
    v("text", text);
    v("from", from);
    v("to", to);
    v("timeToAnimate", timeToAnimate, {0.001, engine::MAX_SECONDS});
}

void TMPColorAnimation::OnUpdate() {
    // The factor 2 fits both sweeps into timeToAnimate: at 1 s, a frame of 0.25 s moves the
    // progress by 0.5.
    _t += 2.0f * engine::Time::DeltaTime() * static_cast<float>(_direction) / timeToAnimate;
    if (_t >= 1.0f) _direction = -1;
    else if (_t <= 0.0f) _direction = 1;
    // A step can overshoot either end before the direction turns, so the blend uses a clamped
    // copy.
    text->color = glm::mix(from, to, std::clamp(_t, 0.0f, 1.0f));
}

void TMPColorAnimation::Reset() {
    text = Object().GetComponent<engine::Text>();
    from = {1.0f, 1.0f, 1.0f, 1.0f};
    to = {1.0f, 1.0f, 1.0f, 0.0f};
}

void TMPColorAnimation::DescribeOperations(engine::OperationTable& t) {
    t.Add("Reset", [this] { Reset(); });
}

} // namespace hoophop
