#pragma once
// Authored calls made every time this object is switched on (a screen's Show switches it on):
// how a screen re-arms the buttons its last visit switched off.
//
// Authored fields:
//   onEnable  the calls, in order; one that fails is logged and the rest still run
#include <vector>

#include "engine/core/Binding.h"
#include "engine/core/Component.h"

namespace hoophop {

class EnableCalls : public engine::Component {
    HH_COMPONENT(EnableCalls)
public:
    std::vector<engine::Binding> onEnable;

    void VisitFields(engine::FieldVisitor& v) override;

protected:
    void OnPrepare() override;
    void OnEnable() override;
};

} // namespace hoophop
