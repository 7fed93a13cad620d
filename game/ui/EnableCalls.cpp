#include "game/ui/EnableCalls.h"

#include "engine/core/Errors.h"
#include "engine/core/Fields.h"
#include "game/foundation/helpers/KeptCopy.h"

namespace hoophop {

void EnableCalls::VisitFields(engine::FieldVisitor& v) { v("onEnable", onEnable); }

void EnableCalls::OnEnable() {
    // A copy: a call may change the list (or switch the object off and on again).
    KeptCopy<engine::Binding> calls(onEnable);
    for (const engine::Binding& b : calls) engine::Guard(this, "onEnable", [&] { b.Call(); });
}

} // namespace hoophop
