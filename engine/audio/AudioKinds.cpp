/*
 * Registers AudioItem with the type registry, so that content can name it.
 */
#include "engine/audio/AudioKinds.h"

#include "engine/audio/AudioItem.h"
#include "engine/content/TypeRegistry.h"

namespace engine {

void RegisterAudioKinds(TypeRegistry& registry) { registry.Register<AudioItem>(); }

} // namespace engine
