#pragma once
// The win-effects hook: it listens to the win channel from its creation to its destruction and
// does nothing itself. The win's effects (sound, slow motion, shake) are bound in content, on
// the win channel's authored callbacks.
//
// Authored fields:
//   _winEvent  the win channel
#include "engine/core/Fields.h"
#include "engine/core/Handle.h"
#include "game/foundation/base/SceneSingleton.h"
#include "game/foundation/channels/VoidEventSO.h"

namespace hoophop {

class EffectsController : public SceneSingleton<EffectsController> {
    HH_COMPONENT(EffectsController)
public:
    void OnWin() {}
    void VisitFields(engine::FieldVisitor& v) override { v("_winEvent", _winEvent); }

protected:
    void OnCreate() override { _winEvent->AddListener({this, &EffectsController::OnWin}); }
    void OnDestroy() override { _winEvent->RemoveListener({this, &EffectsController::OnWin}); }

private:
    engine::Handle<VoidEventSO> _winEvent;
};

} // namespace hoophop
