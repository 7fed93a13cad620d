#pragma once
// Swings a text label's colour back and forth between two colours: one sweep from `from` to `to`
// takes timeToAnimate / 2 seconds of scaled time, and the way back as long. The progress is kept
// while the object is switched off and resumes from there.
//
// Authored fields:
//   text           the label (set up as the one on the same object)
//   from, to       the colours at progress 0 and 1 (set up as opaque and transparent white)
//   timeToAnimate  one full cycle there and back, s (1; must be positive)
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace hoophop {

class TMPColorAnimation : public engine::Component {
    HH_COMPONENT(TMPColorAnimation)
public:
    engine::Handle<engine::Text> text;
    glm::vec4 from{1.0f};
    glm::vec4 to{1.0f};
    float timeToAnimate = 1.0f;

    float Progress() const { return _t; }
    int Direction() const { return _direction; }
    // What setting the animation up in the editor does: the label on this object, white to clear.
    void Reset();

    void VisitFields(engine::FieldVisitor& v) override;
    void DescribeOperations(engine::OperationTable& t) override;

protected:
    void OnUpdate() override;

private:
    float _t = 0.0f;
    int _direction = 1;
};

} // namespace hoophop
