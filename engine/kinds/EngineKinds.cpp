/*
 * Passes the caller's registry through the registration functions of five modules in a fixed
 * order: anim, physics, render, UI, then audio; it keeps no state itself.
 */
#include "engine/kinds/EngineKinds.h"

#include "engine/anim/AnimKinds.h"
#include "engine/audio/AudioKinds.h"
#include "engine/physics/PhysicsKinds.h"
#include "engine/render/RenderKinds.h"
#include "engine/ui/UiKinds.h"

namespace engine {

void RegisterEngineKinds(TypeRegistry& registry) {
    RegisterAnimKinds(registry);
    RegisterPhysicsKinds(registry);
    RegisterRenderKinds(registry);
    RegisterUiKinds(registry);
    RegisterAudioKinds(registry);
}

} // namespace engine
