#include "game/ui/UpdateUIPosition.h"

#include "engine/core/SceneObject.h"
#include "game/foundation/helpers/UIHelper.h"

namespace hoophop {

void UpdateUIPosition::OnUpdate() {
    UIHelper::OwnRect(*this).SetAnchoredPosition(
        UIHelper::CanvasPosition(worldObject->GetTransform().Position(), *canvasRect) + offset);
}

} // namespace hoophop
