#pragma once
// The camera of the scene: a component whose object's placement is the eye. Gives the view the
// renderer draws through and the maths game code does with it, on the current screen size.
//
// Authored fields:
//   fieldOfView  vertical, degrees
//   nearClip, farClip
//   clearColor   the background colour
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace engine {

class SceneObject;

class SceneCamera : public Component {
    HH_COMPONENT(SceneCamera)
public:
    float fieldOfView = 60.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    glm::vec4 clearColor{0.55f, 0.78f, 0.95f, 1.0f};

    // The first active and enabled camera tagged "MainCamera", else the first active and
    // enabled camera; of the running engine's scene, or of the given one.
    static SceneCamera* Main();
    static SceneCamera* MainIn(const Scene& scene);

    Camera View() const;
    // The screen the game draws on, in pixels (the window's drawable size, or the headless one).
    static glm::vec2 ScreenSize();
    Ray ScreenPointToRay(const glm::vec2& screenPx) const { return View().ScreenPointToRay(screenPx, ScreenSize()); }
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const {
        return View().WorldToScreenPoint(world, ScreenSize());
    }
    glm::vec3 Forward() const { return GetTransform().Forward(); }

    void VisitFields(FieldVisitor& v) override;
};

} // namespace engine
