#pragma once
// A popup with no behaviour of its own beyond registering its instance.
#include "game/foundation/base/SceneInstance.h"
#include "game/ui/UiPopup.h"

namespace hoophop {

class AlertPopup : public UiPopup {
    HH_COMPONENT(AlertPopup)
public:
    static constexpr SceneInstance<AlertPopup, UiPopup> instance{};

protected:
    void OnCreate() override { instance.Set(this); }
};

} // namespace hoophop
