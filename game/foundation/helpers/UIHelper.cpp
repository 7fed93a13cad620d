/*
 * Answers whether the pointer is over the interface and places world points on a canvas. Both rest
 * on engine-wide current objects, but a missing event system is an ordinary "no", while a missing
 * main camera throws.
 */
#include "game/foundation/helpers/UIHelper.h"

#include "engine/core/Errors.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/SceneCamera.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/EventSystem.h"

namespace hoophop {

bool UIHelper::IsOverUI() {
    auto* events = engine::EventSystem::Current();
    if (!events) return false;
    if (events->IsPointerOverElement(-1)) return true;
    return events->IsPointerOverElement(0);
}

glm::vec2 UIHelper::CanvasPosition(const glm::vec3& worldPosition, const engine::RectTransform& canvas) {
    auto* camera = engine::SceneCamera::Main();
    if (!camera) throw engine::MissingReference("there is no main camera to place interface over the world");
    glm::vec3 v = camera->WorldToViewportPoint(worldPosition);
    // The canvas's laid-out size on the current screen (what its size delta is for a root canvas).
    auto rect = engine::CanvasLayout::RectOf(canvas.Object(), engine::Input::State().ScreenSize());
    // The size delta stands in only when the layout yields no rectangle for the canvas.
    glm::vec2 size = rect ? rect->Size() : canvas.SizeDelta();
    // Moves the origin from the bottom-left corner to the centre: on a 1000 x 600 canvas, viewport
    // (0.75, 0.5) gives (750 - 500, 300 - 300) = (250, 0).
    return {v.x * size.x - size.x * 0.5f, v.y * size.y - size.y * 0.5f};
}

engine::RectTransform& UIHelper::OwnRect(const engine::Component& component) {
    auto* rect = component.Object().GetComponent<engine::RectTransform>();
    if (!rect)
        throw engine::MissingReference(std::string(component.TypeName()) + " on '" + component.Name() +
                                       "' needs a UI rectangle");
    return *rect;
}

glm::vec3 UIHelper::ConvertWorldPositionToUIPosition(const glm::vec3& worldPosition,
                                                     const engine::RectTransform& canvas) {
    return glm::vec3(CanvasPosition(worldPosition, canvas), 0.0f);
}

} // namespace hoophop
