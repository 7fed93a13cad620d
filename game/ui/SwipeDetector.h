#pragma once
// Recognises swipes of a finger (where the screen has touches) or of the mouse and reports them
// in four directions. A swipe is travel of more than distanceForSwipe x the screen width on
// either axis from where the gesture began or the last swipe was seen; the longer axis names it
// (a tie counts as horizontal). While the finger keeps moving, one drag reports a swipe each
// time it has gone that far again, unless detectSwipeAfterRelease holds detection back to the
// release.
//
// Authored fields:
//   distanceForSwipe         Distance in screen percetage based on width 15% = 0.15
//   detectSwipeAfterRelease  only the release detects a swipe
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "game/foundation/base/SceneInstance.h"
#include "game/foundation/helpers/CallbackList.h"
#include "game/ui/SwipeDirection.h"

namespace hoophop {

class SwipeDetector : public engine::Component {
    HH_COMPONENT(SwipeDetector)
public:
    static constexpr SceneInstance<SwipeDetector> instance{};
    CallbackList<SwipeDirection> swipeEvent;
    float distanceForSwipe = 0.15f;
    glm::vec2 fingerUp{0.0f};
    glm::vec2 fingerDown{0.0f};
    bool detectSwipeAfterRelease = false;

    float MinDistanceForSwipe() const { return _minDistanceForSwipe; }

    void VisitFields(engine::FieldVisitor& v) override;

protected:
    void OnCreate() override { instance.Set(this); }
    void OnUpdate() override;

private:
    void DetectSwipe();
    bool SwipeDistanceCheckMet() const;
    float VerticalMovementDistance() const;
    float HorizontalMovementDistance() const;
    bool IsVerticalSwipe() const;

    float _minDistanceForSwipe = 0.0f;
};

} // namespace hoophop
