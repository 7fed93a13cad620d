#include "engine/render/SceneCamera.h"

#include "engine/input/Input.h"
#include "engine/loop/Engine.h"

namespace engine {

SceneCamera* SceneCamera::Main() {
    auto* e = Engine::CurrentOrNull();
    return e ? MainIn(e->GetScene()) : nullptr;
}

SceneCamera* SceneCamera::MainIn(const Scene& scene) {
    // A disabled camera renders nothing, so it cannot be the main one. Asked every frame (the
    // listener, interface placed over the world): walked, not listed.
    SceneCamera* first = nullptr;
    SceneCamera* tagged = nullptr;
    scene.ForEachActive<SceneCamera>([&](SceneCamera& c) {
        if (tagged || !c.Enabled()) return;
        if (c.Object().CompareTag("MainCamera")) tagged = &c;
        else if (!first) first = &c;
    });
    return tagged ? tagged : first;
}

Camera SceneCamera::View() const {
    Camera c;
    c.position = GetTransform().Position();
    c.rotation = GetTransform().Rotation();
    c.fieldOfView = fieldOfView;
    c.nearClip = nearClip;
    c.farClip = farClip;
    return c;
}

glm::vec2 SceneCamera::ScreenSize() { return Input::State().ScreenSize(); }

glm::vec3 SceneCamera::WorldToViewportPoint(const glm::vec3& world) const {
    glm::vec2 s = ScreenSize();
    return View().WorldToViewportPoint(world, s.x / s.y);
}

} // namespace engine
