#include "game/feedback/CameraShakeUI.h"

#include "engine/time/Time.h"
#include "game/feedback/CameraShake.h"

namespace hoophop {

void CameraShakeUI::OnCreate() {
    if (camTransform == nullptr) camTransform = &Object();
}

void CameraShakeUI::OnEnable() { originalPos = camTransform->GetTransform().LocalPosition(); }

void CameraShakeUI::OnUpdate() {
    engine::Transform& node = camTransform->GetTransform();
    if (shakeDuration > 0.0f) {
        node.SetLocalPosition(originalPos + InsideUnitSphere(_random) * shakeAmount);
        shakeDuration -= engine::Time::DeltaTime() * decreaseFactor;
    } else {
        shakeDuration = 0.0f;
        node.SetLocalPosition(originalPos);
    }
}

} // namespace hoophop
