#pragma once
// Makes a piece of interface outside the in-game screen visible exactly while the in-game screen
// is the current screen.
#include "engine/core/Component.h"

namespace hoophop {

class UiWindow;

class InGameUIChecker : public engine::Component {
    HH_COMPONENT(InGameUIChecker)
public:
    void CheckUI(UiWindow* screen);

protected:
    void OnStart() override;
    void OnDestroy() override;
};

} // namespace hoophop
