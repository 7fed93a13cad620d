/*
 * Runs the shared ShakeStep on this component's own countdown, rest position and random generator.
 */
#include "game/feedback/CameraShakeUI.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/time/Time.h"
#include "game/feedback/CameraShake.h"

namespace hoophop {

void CameraShakeUI::VisitFields(engine::FieldVisitor& v) {
    v("camTransform", camTransform);
    v("bigShakeAmount", bigShakeAmount, {0, engine::MAX_DISTANCE});
    v("bigShakeDuration", bigShakeDuration, {0, engine::MAX_SECONDS});
    v("smallShakeAmount", smallShakeAmount, {0, engine::MAX_DISTANCE});
    v("smallShakeDuration", smallShakeDuration, {0, engine::MAX_SECONDS});
}

void CameraShakeUI::OnCreate() {
    if (camTransform == nullptr) camTransform = &Object();
}

void CameraShakeUI::OnEnable() { originalPos = camTransform->GetTransform().LocalPosition(); }

// The radius and run-down rate are those of the last preset started, so a second request in
// mid-shake replaces the first one's radius, rate and remaining time together.
void CameraShakeUI::OnUpdate() {
    ShakeStep(camTransform->GetTransform(), originalPos, shakeDuration, shakeAmount, decreaseFactor, _random);
}

} // namespace hoophop
