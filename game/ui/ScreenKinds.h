#pragma once
// The interface kinds of the game content may name: the screens, popups, tutorial pieces and the
// state machine that picks the screen on view.
namespace engine {
class TypeRegistry;
} // namespace engine

namespace hoophop {

void RegisterScreenKinds(engine::TypeRegistry& registry);

} // namespace hoophop
