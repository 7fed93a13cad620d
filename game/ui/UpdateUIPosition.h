#pragma once
// Keeps an interface element over a moving world object: every frame its anchored position is the
// object's canvas position plus an offset (the element is anchored at the canvas centre).
//
// Authored fields:
//   worldObject  the scene node to follow
//   offset       canvas units added to the converted position
//   canvasRect   the canvas
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/RectTransform.h"

namespace engine {
class SceneObject;
} // namespace engine

namespace hoophop {

class UpdateUIPosition : public engine::Component {
    HH_COMPONENT(UpdateUIPosition)
public:
    engine::Handle<engine::SceneObject> worldObject;
    glm::vec2 offset{0.0f};
    engine::Handle<engine::RectTransform> canvasRect;

    void VisitFields(engine::FieldVisitor& v) override;

protected:
    void OnUpdate() override;
};

} // namespace hoophop
