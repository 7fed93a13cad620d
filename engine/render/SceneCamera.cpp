#include "engine/render/SceneCamera.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/loop/Engine.h"

namespace engine {

SceneCamera* SceneCamera::Main() {
    auto* e = Engine::CurrentOrNull();
    return e ? MainIn(e->GetScene()) : nullptr;
}

SceneCamera* SceneCamera::MainIn(const Scene& scene) {
    // Asked several times a frame (the listener, interface placed over the world, the renderer):
    // the answer is kept until the scene's version moves, which anything that could change it
    // (a camera created, destroyed, enabled or disabled, activation, a tag) moves. The version
    // is unique across scenes, so the kept answer is never another scene's.
    static uint64_t s_version = 0;
    static SceneCamera* s_main = nullptr;
    if (scene.Version() == s_version) return s_main;
    // A disabled camera renders nothing, so it cannot be the main one.
    SceneCamera* first = nullptr;
    SceneCamera* tagged = nullptr;
    scene.ForEachActive<SceneCamera>([&](SceneCamera& c) {
        if (tagged || !c.Enabled()) return;
        if (c.Object().CompareTag("MainCamera")) tagged = &c;
        else if (!first) first = &c;
    });
    s_version = scene.Version();
    s_main = tagged ? tagged : first;
    return s_main;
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
