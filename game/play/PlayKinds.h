#pragma once
// The kinds of play's controllers content may name: the level build, the camera's framing and the
// obstruction fader.
namespace engine {
class TypeRegistry;
} // namespace engine

namespace hoophop {

void RegisterPlayKinds(engine::TypeRegistry& registry);

} // namespace hoophop
