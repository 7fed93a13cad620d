#include "game/feedback/CameraShakeUI.h"

#include "engine/core/SceneObject.h"
#include "engine/time/Time.h"
#include "game/feedback/CameraShake.h"

namespace hoophop {

void CameraShakeUI::OnCreate() {
    if (camTransform == nullptr) camTransform = &Object();
}

void CameraShakeUI::OnEnable() { originalPos = camTransform->GetTransform().LocalPosition(); }

void CameraShakeUI::OnUpdate() {
    ShakeStep(camTransform->GetTransform(), originalPos, shakeDuration, shakeAmount, decreaseFactor, _random);
}

} // namespace hoophop
