#include "game/foundation/channels/VoidEventSO.h"

#include "engine/core/Errors.h"
#include "engine/core/Fields.h"

namespace hoophop {

void VoidEventSO::VisitFields(engine::FieldVisitor& v) { v("callbacks", callbacks); }

static engine::EventList<>& Require(const std::unique_ptr<engine::EventList<>>& e, const engine::Asset& a) {
    if (!e) throw engine::MissingReference("channel '" + a.Path() + "' has no event list");
    return *e;
}

void VoidEventSO::AddListener(Call call) {
    // Listeners register as a scene is built: the room the authored calls are copied into at a
    // raise in play (the win's) is made then.
    Require(_event, *this).AddListener(std::move(call));
    PrepareCalls(callbacks);
}
void VoidEventSO::RemoveListener(const Call& call) { Require(_event, *this).RemoveListener(call); }
void VoidEventSO::Invoke() {
    if (!_event) return;
    if (!callbacks.empty()) CallAuthored(callbacks, Path().c_str());
    _event->Invoke();
}

} // namespace hoophop
