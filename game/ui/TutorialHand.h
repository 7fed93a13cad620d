#pragma once
// A pointing hand that shows the player a gesture: placed over a world position on the canvas,
// it slides a short way in a swipe direction through its position tween. Hidden from its first
// frame until AnimateHandPosition shows it, and again after Stop. One per scene.
//
// Authored fields:
//   offset        canvas units added to the hand's own anchored position
//   canvasRect    the canvas, for turning world positions into canvas positions
//   positionTween slides the hand; its first tween is re-aimed by every AnimateHandPosition
//                 (which node it moves, how long and how it loops is authored there)
//   distance      length of the slide, canvas units (5)
#include <glm/glm.hpp>

#include "engine/anim/TweenPlayer.h"
#include "engine/core/RectTransform.h"
#include "game/foundation/base/SceneSingleton.h"
#include "game/ui/SwipeDirection.h"

namespace hoophop {

class TutorialHand : public SceneSingleton<TutorialHand> {
    HH_COMPONENT(TutorialHand)
public:
    glm::vec2 offset{0.0f};
    engine::Handle<engine::RectTransform> canvasRect;
    engine::Handle<engine::TweenPlayer> positionTween;
    float distance = 5.0f;

    // Shows the hand over `position` and slides it `distance` towards `direction`. A direction
    // outside the four fails after the hand is shown and the slide's start is set.
    void AnimateHandPosition(glm::vec3 position, SwipeDirection direction);
    void Stop();

    void VisitFields(engine::FieldVisitor& v) override;
    void DescribeOperations(engine::OperationTable& t) override;

protected:
    void OnStart() override;
};

} // namespace hoophop
