/*
 * Runs a copy of the authored list, so a call that changes onEnable cannot upset the loop.
 */
#include "game/ui/EnableCalls.h"

#include "engine/core/Errors.h"

namespace hoophop {

void EnableCalls::OnEnable() {
    std::vector<engine::Binding> calls = onEnable;
    for (const engine::Binding& b : calls) engine::Guard(this, "onEnable", [&] { b.Call(); });
}

} // namespace hoophop
