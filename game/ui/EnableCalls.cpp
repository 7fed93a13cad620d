#include "game/ui/EnableCalls.h"

#include "engine/core/Errors.h"
#include "engine/core/Fields.h"
#include "engine/core/KeptCopy.h"

namespace hoophop {

void EnableCalls::VisitFields(engine::FieldVisitor& v) { v("onEnable", onEnable); }

// A screen first shown in play (the victory screen at the win) copies its calls into room made now.
void EnableCalls::OnPrepare() { engine::KeptCopy<engine::Binding>::Prepare(onEnable); }

void EnableCalls::OnEnable() {
    // A copy: a call may change the list (or switch the object off and on again).
    engine::KeptCopy<engine::Binding> calls(onEnable);
    for (const engine::Binding& b : calls) engine::Guard(this, "onEnable", [&] { b.Call(); });
}

} // namespace hoophop
