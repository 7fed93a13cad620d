#pragma once
// The rendering kinds content may name: the camera, the light, what draws a mesh, particles and
// text in the world, and the material asset.
namespace engine {

class TypeRegistry;

void RegisterRenderKinds(TypeRegistry& registry);

} // namespace engine
