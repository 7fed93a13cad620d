#pragma once
// The feedback kinds content may name: sound, haptics, time, camera shake, the floating texts and
// the coins.
namespace engine {
class TypeRegistry;
} // namespace engine

namespace hoophop {

void RegisterFeedbackKinds(engine::TypeRegistry& registry);

} // namespace hoophop
