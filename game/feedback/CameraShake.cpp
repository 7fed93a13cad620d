/*
 * Displaces a node around a stored rest position while a countdown lasts. The random point and the
 * step are free functions that keep no state of their own, so another shaker can run them on its
 * own fields.
 */
#include "game/feedback/CameraShake.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/time/Time.h"

namespace hoophop {

void CameraShake::VisitFields(engine::FieldVisitor& v) {
    v("camTransform", camTransform);
    v("shakeAmount", shakeAmount, {0, engine::MAX_DISTANCE});
    v("decreaseFactor", decreaseFactor, {0, engine::MAX_SPEED});
    v("cameraShakeDuration", cameraShakeDuration, {0, engine::MAX_SECONDS});
}

glm::vec3 InsideUnitSphere(std::mt19937& random) {
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    for (;;) {
        glm::vec3 p(d(random), d(random), d(random));
        // Points in the cube's corners are drawn again: (1, 1, 0) has squared length 2 and is
        // refused. About half of all draws pass.
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

void ShakeStep(engine::Transform& node, const glm::vec3& originalPos, float& shakeDuration, float shakeAmount,
               float decreaseFactor, std::mt19937& random) {
    if (shakeDuration > 0.0f) {
        // Offsets start from the rest position, not the current one, so successive jolts cannot
        // add up to a drift.
        node.SetLocalPosition(originalPos + InsideUnitSphere(random) * shakeAmount);
        shakeDuration -= engine::Time::DeltaTime() * decreaseFactor;
    } else {
        shakeDuration = 0.0f;
        node.SetLocalPosition(originalPos);
    }
}

void CameraShake::OnCreate() {
    // OnEnable reads the rest position through this handle, so the default must be set first.
    if (camTransform == nullptr) camTransform = &Object();
}

void CameraShake::OnEnable() { originalPos = camTransform->GetTransform().LocalPosition(); }

void CameraShake::OnUpdate() {
    ShakeStep(camTransform->GetTransform(), originalPos, shakeDuration, shakeAmount, decreaseFactor, _random);
}

} // namespace hoophop
