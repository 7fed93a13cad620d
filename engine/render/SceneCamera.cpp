#include "engine/render/SceneCamera.h"

#include "engine/input/Input.h"
#include "engine/loop/Engine.h"

namespace engine {

SceneCamera* SceneCamera::Main() {
    auto* e = Engine::CurrentOrNull();
    return e ? MainIn(e->GetScene()) : nullptr;
}

SceneCamera* SceneCamera::MainIn(const Scene& scene) {
    // A disabled camera renders nothing, so it cannot be the main one.
    auto all = scene.FindAllActive<SceneCamera>();
    std::erase_if(all, [](const SceneCamera* c) { return !c->Enabled(); });
    for (auto* c : all)
        if (c->Object().CompareTag("MainCamera")) return c;
    return all.empty() ? nullptr : all.front();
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
