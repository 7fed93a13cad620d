#pragma once
// Every kind the engine itself offers content: each module registers its own (AnimKinds,
// AudioKinds, PhysicsKinds, RenderKinds, UiKinds) and this registers them all, so a game's
// registry starts from the engine's kinds and adds only its own. Core and content have no
// kinds of their own to offer, but the rect transform, which core holds for the interface.
namespace engine {

class TypeRegistry;

void RegisterEngineKinds(TypeRegistry& registry);

} // namespace engine
