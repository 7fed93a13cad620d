/*
 * Converts the followed object's world position to canvas units on every update. Nothing is kept
 * between frames, so a changed offset or target counts from the next update.
 */
#include "game/ui/UpdateUIPosition.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "game/foundation/helpers/UIHelper.h"

namespace hoophop {

void UpdateUIPosition::VisitFields(engine::FieldVisitor& v) {
    v("worldObject", worldObject);
    v("offset", offset);
    v("canvasRect", canvasRect);
}

void UpdateUIPosition::OnUpdate() {
    UIHelper::OwnRect(*this).SetAnchoredPosition(
        UIHelper::CanvasPosition(worldObject->GetTransform().Position(), *canvasRect) + offset);
}

} // namespace hoophop
