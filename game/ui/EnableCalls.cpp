#include "game/ui/EnableCalls.h"

#include "engine/core/Scene.h"

namespace hoophop {

void EnableCalls::OnEnable() {
    std::vector<engine::Binding> calls = onEnable;
    for (const engine::Binding& b : calls) engine::Scene::Guard(this, "onEnable", [&] { b.Call(); });
}

} // namespace hoophop
