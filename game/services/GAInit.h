#pragma once
// Starts the analytics SDK before its first frame.
#include "engine/core/Component.h"

namespace hoophop {

class GAInit : public engine::Component {
    HH_COMPONENT(GAInit)
protected:
    void OnStart() override;
};

} // namespace hoophop
