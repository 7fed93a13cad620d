/*
 * Eases its own object's rotation towards an aim point worked out afresh from the target's current
 * pose, so the aim follows the target's turns as well as its moves.
 */
#include "game/feedback/TrainCamera.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/MathX.h"
#include "engine/core/SceneObject.h"
#include "engine/time/Time.h"

namespace hoophop {

void TrainCamera::VisitFields(engine::FieldVisitor& v) {
    v("target", target);
    v("offset", offset);
    v("speed", speed, {0, engine::MAX_SPEED});
}

void TrainCamera::OnCreate() { trs = &Object(); }

void TrainCamera::OnLateUpdate() {
    const engine::Transform& t = target->GetTransform();
    glm::vec3 aim = t.Position() + offset.x * t.Right() + offset.y * t.Up() + offset.z * t.Forward();
    engine::Transform& camera = trs->GetTransform();
    glm::quat wanted = engine::MathX::LookRotation(aim - camera.Position(), glm::vec3(0, 1, 0));
    // At speed 5 a 0.02 s frame closes a tenth of the angle; the cap at 1 keeps a long frame from
    // overshooting.
    float share = std::clamp(engine::Time::DeltaTime() * speed, 0.0f, 1.0f);
    camera.SetRotation(engine::MathX::Slerp(camera.Rotation(), wanted, share));
}

} // namespace hoophop
