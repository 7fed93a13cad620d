#pragma once
// How a mesh looks: a base colour (alpha below 1 draws it see-through, after the solid ones), an
// optional texture multiplied in, and whether the light and ambient apply or the colour shows as is.
#include <cstdint>

#include <glm/glm.hpp>

namespace engine {

using TextureId = uint32_t;
constexpr TextureId NO_TEXTURE = 0;

struct Material {
    glm::vec4 baseColour{1.0f};
    TextureId texture = NO_TEXTURE;
    bool unlit = false;
};

} // namespace engine
