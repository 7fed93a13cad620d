#pragma once
// The last platform of every level: a collider tagged "Player" entering its win trigger raises
// the win channel and lets off the confetti. The trigger stays armed.
//
// Authored fields (besides the platform's):
//   _confettigFX      the confetti effect object, inactive until the win
//   _colliderActions  the contact relay on the win trigger
//   _winEvent         the win channel
#include "game/foundation/channels/VoidEventSO.h"
#include "game/foundation/helpers/TriggerColliderActions.h"
#include "game/level/Platform.h"

namespace hoophop {

class FinishPlatform : public Platform {
    HH_COMPONENT(FinishPlatform)
public:
    void OnTriggerEnterCallback(engine::SceneObject* sender, engine::Collider& e);
    void VisitFields(engine::FieldVisitor& v) override;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::Handle<engine::SceneObject> _confettigFX;
    engine::Handle<TriggerColliderActions> _colliderActions;
    engine::Handle<VoidEventSO> _winEvent;
};

} // namespace hoophop
