#pragma once
// Base of the four screens. Show makes the window fully opaque, activates it, restarts its
// tweens and calls onShow; Hide starts a fade-out on unscaled time that ends by deactivating it.
//
// Authored fields:
//   canvasGroup  the canvas group on the window's own object; its alpha is the window's opacity
//   tweens       the window's tween players, restarted in order by every Show
//   hide         true from Hide until the next Show (normally authored false)
//   hideSpeed    fade-out rate in alpha per unscaled second (10: gone in 0.1 s)
#include <functional>
#include <vector>

#include "engine/anim/TweenPlayer.h"
#include "engine/core/Component.h"
#include "engine/ui/CanvasGroup.h"
#include "game/foundation/helpers/CallbackList.h"

namespace hoophop {

class UiWindow : public engine::Component {
    HH_COMPONENT(UiWindow)
public:
    CallbackList<> onShow;
    CallbackList<> onHide;
    engine::Handle<engine::CanvasGroup> canvasGroup;
    std::vector<engine::Handle<engine::TweenPlayer>> tweens;
    bool hide = false;
    float hideSpeed = 10.0f;

    virtual void Hide();
    virtual void Show();
    void Play();
    void CleanTweens();
    void GetTweens();

    // The screen switch over the flow controller's registry: shows every screen of kind T
    // (announcing each and making the last current) and hides every other, in registry order.
    template <class T>
    static void Show() {
        ShowWhere([](UiWindow* w) { return dynamic_cast<T*>(w) != nullptr; });
    }
    // The first screen of the registry that is a T; none when there is none.
    template <class T>
    static T* Get() {
        return dynamic_cast<T*>(GetWhere([](UiWindow* w) { return dynamic_cast<T*>(w) != nullptr; }));
    }

    void VisitFields(engine::FieldVisitor& v) override;
    void DescribeOperations(engine::OperationTable& t) override;

protected:
    void OnCreate() override { CleanTweens(); }
    void OnUpdate() override { Step(); }
    // The per-frame step: the fade-out.
    virtual void Step();

private:
    static void ShowWhere(const std::function<bool(UiWindow*)>& isKind);
    static UiWindow* GetWhere(const std::function<bool(UiWindow*)>& isKind);
};

} // namespace hoophop
