/*
 * Adds the rendering types to the registry the caller passes in, one Register call for each type.
 * It keeps no state here, so a new rendering kind needs its own line below.
 */
#include "engine/render/RenderKinds.h"

#include "engine/content/TypeRegistry.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SceneCamera.h"
#include "engine/render/SceneLight.h"
#include "engine/render/WorldText.h"

namespace engine {

void RegisterRenderKinds(TypeRegistry& registry) {
    registry.Register<SceneCamera>();
    registry.Register<SceneLight>();
    registry.Register<MeshRenderer>();
    registry.Register<ParticleSystem>();
    registry.Register<WorldText>();
    registry.Register<MaterialAsset>();
}

} // namespace engine
