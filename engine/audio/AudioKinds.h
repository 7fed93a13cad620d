#pragma once
// The audio kinds content may name: the audio item (a data asset, one file a sound).
namespace engine {

class TypeRegistry;

void RegisterAudioKinds(TypeRegistry& registry);

} // namespace engine
