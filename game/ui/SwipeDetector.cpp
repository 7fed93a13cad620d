/*
 * Follows one pointer, the first touch or else the mouse, as a pair of points and calls swipeEvent
 * when they are far enough apart. Despite its name, fingerUp holds the start of the travel and
 * fingerDown the latest position.
 */
#include "game/ui/SwipeDetector.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/input/Input.h"

namespace hoophop {

void SwipeDetector::VisitFields(engine::FieldVisitor& v) {
    v("distanceForSwipe", distanceForSwipe, {0, engine::MAX_DISTANCE});
    v("detectSwipeAfterRelease", detectSwipeAfterRelease);
}

void SwipeDetector::OnUpdate() {
    // Worked out afresh each frame, so it follows a change of screen size: 0.15 on a width of 1080
    // gives 162.
    _minDistanceForSwipe = distanceForSwipe * engine::Input::ScreenSize().x;
    const auto& touches = engine::Input::Touches();
    if (!touches.empty()) {
        const engine::Touch& touch = touches[0];
        // Both points start together, so travel from an earlier gesture cannot count.
        if (touch.phase == engine::TouchPhase::Began) fingerUp = fingerDown = touch.position;
        if (!detectSwipeAfterRelease && touch.phase == engine::TouchPhase::Moved) {
            fingerDown = touch.position;
            DetectSwipe();
        }
        if (touch.phase == engine::TouchPhase::Ended) {
            fingerDown = touch.position;
            DetectSwipe();
        }
        // While there are touches the mouse is not read.
        return;
    }
    glm::vec2 m = engine::Input::MousePosition();
    if (engine::Input::AnyKeyDown()) fingerUp = fingerDown = m;
    if (!detectSwipeAfterRelease && engine::Input::AnyKey()) {
        fingerDown = m;
        DetectSwipe();
    }
    if (engine::Input::GetMouseButtonUp(0)) {
        fingerDown = m;
        DetectSwipe();
    }
}

void SwipeDetector::DetectSwipe() {
    // A short move leaves fingerUp in place, so slow travel adds up over several frames.
    if (!SwipeDistanceCheckMet()) return;
    SwipeDirection direction;
    // With a threshold of 162, a move from (100, 100) to (120, 300) travels 20 across and 200 up,
    // which gives Up.
    if (IsVerticalSwipe()) direction = fingerDown.y - fingerUp.y > 0.0f ? SwipeDirection::Up : SwipeDirection::Down;
    else direction = fingerDown.x - fingerUp.x > 0.0f ? SwipeDirection::Right : SwipeDirection::Left;
    swipeEvent.Call(direction);
    // The next swipe is measured from here; a release at this same point has zero travel and
    // reports nothing.
    fingerUp = fingerDown;
}

bool SwipeDetector::SwipeDistanceCheckMet() const {
    return VerticalMovementDistance() > _minDistanceForSwipe || HorizontalMovementDistance() > _minDistanceForSwipe;
}

float SwipeDetector::VerticalMovementDistance() const { return std::abs(fingerDown.y - fingerUp.y); }
float SwipeDetector::HorizontalMovementDistance() const { return std::abs(fingerDown.x - fingerUp.x); }
bool SwipeDetector::IsVerticalSwipe() const { return VerticalMovementDistance() > HorizontalMovementDistance(); }

} // namespace hoophop
