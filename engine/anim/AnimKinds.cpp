#include "engine/anim/AnimKinds.h"

#include "engine/anim/Animator.h"
#include "engine/anim/TweenPlayer.h"
#include "engine/content/TypeRegistry.h"

namespace engine {

void RegisterAnimKinds(TypeRegistry& registry) {
    registry.Register<Animator>();
    registry.Register<TweenPlayer>();
}

} // namespace engine
