/*
 * Shows and hides the pointing hand. AnimateHandPosition activates it, writes new end points into
 * the tween player's first tween, then plays that tween; Stop hides it and returns the tween to
 * its start.
 */
#include "game/ui/TutorialHand.h"

#include "engine/core/Errors.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "game/foundation/helpers/UIHelper.h"

namespace hoophop {
namespace {

// Returns a reference, so the caller's edits change the player's own tween. A player without
// tweens throws here.
engine::Tween& FirstTween(engine::TweenPlayer& player) {
    if (player.tweens.empty()) throw engine::IndexOutOfRange(0, 0);
    return player.tweens[0];
}

} // namespace

void TutorialHand::OnStart() {
    Instance().Unwrap();
    Object().SetActive(false);
}

void TutorialHand::AnimateHandPosition(glm::vec3 position, SwipeDirection direction) {
    Object().SetActive(true);
    glm::vec2 p = UIHelper::CanvasPosition(position, *canvasRect);
    engine::Tween& slide = FirstTween(*positionTween);
    // With p at (100, 50), a distance of 5 and Right, the slide runs from (100, 50) to (105, 50).
    slide.from = {p.x, p.y, 0.0f, 0.0f};
    glm::vec2 d;
    switch (direction) {
    case SwipeDirection::Up: d = {0.0f, 1.0f}; break;
    case SwipeDirection::Down: d = {0.0f, -1.0f}; break;
    case SwipeDirection::Right: d = {1.0f, 0.0f}; break;
    case SwipeDirection::Left: d = {-1.0f, 0.0f}; break;
    default: throw engine::ArgumentOutOfRange("direction");
    }
    slide.to = {p.x + d.x * distance, p.y + d.y * distance, 0.0f, 0.0f};
    positionTween->Play();
    // The offset goes only into the hand's own anchored position; the slide's end points leave it
    // out.
    UIHelper::OwnRect(*this).SetAnchoredPosition(p + offset);
}

void TutorialHand::Stop() {
    Object().SetActive(false);
    positionTween->SetTime(0.0f);
    positionTween->Stop();
}

void TutorialHand::VisitFields(engine::FieldVisitor& v) {
    v("offset", offset);
    v("canvasRect", canvasRect);
    v("positionTween", positionTween);
    v("distance", distance, {0, engine::MAX_DISTANCE});
}

void TutorialHand::DescribeOperations(engine::OperationTable& t) {
    t.Add("Stop", [this] { Stop(); });
}

} // namespace hoophop
