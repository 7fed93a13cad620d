#include "engine/render/SceneCamera.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/core/ServiceTable.h"
#include "engine/input/Input.h"
#include "engine/loop/Engine.h"

namespace engine {

void SceneCamera::VisitFields(FieldVisitor& v) {
    v("fieldOfView", fieldOfView, {1, 179});
    v("nearClip", nearClip, {0.0001, MAX_DISTANCE});
    v("farClip", farClip, {0.001, 1e6});
    v("clearColor", clearColor);
}

namespace {
// The main camera found at a version of the scene. While the version stands, no camera came or
// went, so the pointer is still good.
struct MainCameraMemo {
    bool known = false;
    uint64_t version = 0;
    SceneCamera* main = nullptr;
};
} // namespace

SceneCamera* SceneCamera::Main() {
    auto* e = Engine::CurrentOrNull();
    return e ? MainIn(e->GetScene()) : nullptr;
}

SceneCamera* SceneCamera::MainIn(const Scene& scene) {
    // Asked several times a frame (the listener, interface placed over the world, the renderer):
    // the scene keeps the answer until its version moves, which anything that could change it
    // (a camera created, destroyed, enabled or disabled, activation, a tag) moves.
    MainCameraMemo& memo = scene.Services().Get<SceneCamera, MainCameraMemo>();
    if (memo.known && scene.Version() == memo.version) return memo.main;
    // A disabled camera renders nothing, so it cannot be the main one.
    SceneCamera* first = nullptr;
    SceneCamera* tagged = nullptr;
    scene.ForEachActive<SceneCamera>([&](SceneCamera& c) {
        if (tagged || !c.Enabled()) return;
        if (c.Object().CompareTag("MainCamera")) tagged = &c;
        else if (!first) first = &c;
    });
    memo = {true, scene.Version(), tagged ? tagged : first};
    return memo.main;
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
