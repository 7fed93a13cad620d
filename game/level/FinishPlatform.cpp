/*
 * Listens to the win trigger's relay from creation to destruction, and answers a player's contact
 * with the win event and the confetti.
 */
#include "game/level/FinishPlatform.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/foundation/constants/Tags.h"

namespace hoophop {

void FinishPlatform::OnCreate() {
    _colliderActions->TriggerEnter.Subscribe({this, &FinishPlatform::OnTriggerEnterCallback});
}

void FinishPlatform::OnDestroy() {
    // Unsubscribe finds the registration by equality, so the object and method must match those
    // given in OnCreate.
    _colliderActions->TriggerEnter.Unsubscribe({this, &FinishPlatform::OnTriggerEnterCallback});
}

void FinishPlatform::OnTriggerEnterCallback(engine::SceneObject*, engine::Collider& e) {
    if (!e.Object().CompareTag(Tags::PLAYER)) return;
    _winEvent->Invoke();
    _confettigFX->SetActive(true);
}

void FinishPlatform::VisitFields(engine::FieldVisitor& v) {
    // Without the base call the platform's own authored fields would not be visited.
    Platform::VisitFields(v);
    v("_confettigFX", _confettigFX);
    v("_colliderActions", _colliderActions);
    v("_winEvent", _winEvent);
}

} // namespace hoophop
