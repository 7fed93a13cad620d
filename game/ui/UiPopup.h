#pragma once
// Base of the dialogs that open over the screens. Show makes the popup fully opaque, activates
// it, restarts its tweens and calls onShow; Close starts a fade-out on unscaled time that ends by
// deactivating it, and tells onClose (the popup manager listens there to move its queue on).
//
// Authored fields:
//   canvasGroup  the canvas group on the popup's own object; its alpha is the popup's opacity
//   tweens       the popup's tween players, restarted in order by every Show
//   hide         true from Close until the next Show (normally authored false)
//   hideSpeed    fade-out rate in alpha per unscaled second (10: gone in 0.1 s)
#include <vector>

#include "engine/anim/TweenPlayer.h"
#include "engine/core/Component.h"
#include "engine/ui/CanvasGroup.h"
#include "game/foundation/helpers/CallbackList.h"

namespace hoophop {

class UiPopup : public engine::Component {
    HH_COMPONENT(UiPopup)
public:
    CallbackList<> onShow;
    CallbackList<> onClose;
    engine::Handle<engine::CanvasGroup> canvasGroup;
    std::vector<engine::Handle<engine::TweenPlayer>> tweens;
    bool hide = false;
    float hideSpeed = 10.0f;

    virtual void Close();
    virtual void Show();
    // Every tween player from time 0, forwards, in list order.
    void Play();
    // Every tween player backwards towards its start, in list order.
    void Rewind();
    // Re-collects the tween players on this object and below that are active, in hierarchy order.
    void GetTweens();
    // Points canvasGroup at the group on this object, adding one when there is none: what
    // setting up a new popup needs.
    void Reset();

    void VisitFields(engine::FieldVisitor& v) override;
    void DescribeOperations(engine::OperationTable& t) override;

protected:
    void OnUpdate() override { Step(); }
    // The per-frame step: the fade-out.
    virtual void Step();
    // Queues this popup with the scene's popup manager.
    void AddPopup();
};

} // namespace hoophop
