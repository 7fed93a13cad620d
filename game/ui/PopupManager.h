#pragma once
// Owns every popup placed below it and shows them one at a time, first in, first out. Any
// popup's Close moves the queue on: the head goes, and the next head is shown on the next frame
// in which no popup is current, while the closed one may still be fading out. Escape closes the
// popup on show (not one already fading out); a screen's own use of Escape should look at
// currentPopup first, so that one press does one thing.
//
// Authored fields:
//   popupQueue  popups waiting to be shown, head first (normally authored empty)
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/foundation/base/SceneInstance.h"
#include "game/ui/UiPopup.h"

namespace hoophop {

class PopupManager : public engine::Component {
    HH_COMPONENT(PopupManager)
public:
    // Every popup on this object and below, inactive ones too, in hierarchy order.
    std::vector<engine::Handle<UiPopup>> popups;
    // The popup on show; none while idle.
    engine::Handle<UiPopup> currentPopup;
    // The scene's manager; every caller reaches the queue through it.
    static constexpr SceneInstance<PopupManager> instance{};
    std::vector<engine::Handle<UiPopup>> popupQueue;

    // Every popup off at once: no fade, no onClose. The queue stays as it is.
    void HideAll();
    // Appends, duplicates included.
    void AddPopupToQueue(UiPopup* popup);
    // Makes the popup current and shows every popup on its object; nothing for the current one.
    void ShowPopup(UiPopup* uiPopup);
    // Heard on every popup's onClose: drops the head of the queue, whichever popup closed.
    void OnPopupClose();

    void VisitFields(engine::FieldVisitor& v) override;

protected:
    void OnCreate() override;
    void OnStart() override { HideAll(); }
    void OnUpdate() override;
};

} // namespace hoophop
