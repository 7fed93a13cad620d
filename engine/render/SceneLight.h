#pragma once
// The sun of a scene as content sets it: put one on any object (a level's background template,
// say) and the scene is lit by it while it is active. With several, the one made last lights the
// scene: a level's own light, built after the scene file's, wins over a light the scene file
// keeps for every level; with none, the renderer keeps the light the app gave it.
//
// Authored fields:
//   direction  the way the light travels, world space (any length; all zero keeps the default)
//   color      the sun's colour, "#rrggbb" or [r, g, b] from 0 to 1
//   intensity  how strongly it lights the faces turned to it, 0 to 4
//   ambient    the flat light that fills the shade, "#rrggbb" or [r, g, b]
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/DirectionalLight.h"

namespace engine {

class SceneLight : public Component {
    HH_COMPONENT(SceneLight)
public:
    static constexpr float MAX_INTENSITY = 4.0f;

    glm::vec3 direction = DirectionalLight{}.direction;
    glm::vec3 color = DirectionalLight{}.colour;
    float intensity = DirectionalLight{}.intensity;
    glm::vec3 ambient = DirectionalLight{}.ambient;

    // The light the renderer draws with: colours kept within 0..1, the intensity within
    // 0..MAX_INTENSITY, and a direction of no length (or not a number) taken as the default.
    DirectionalLight Light() const;

    void VisitFields(FieldVisitor& v) override;
};

} // namespace engine
