#pragma once
// A popup with no behaviour of its own beyond registering its instance.
#include "game/ui/UiPopup.h"

namespace hoophop {

class AlertPopup : public UiPopup {
    HH_COMPONENT(AlertPopup)
public:
    static inline engine::Handle<UiPopup> instance;

protected:
    void OnCreate() override { instance = this; }
};

} // namespace hoophop
