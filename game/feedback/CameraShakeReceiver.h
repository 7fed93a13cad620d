#pragma once
// A relay for controls and animation events on any object: DoCameraShake starts the scene's
// CameraShake (failing when there is none).
#include "engine/core/Component.h"
#include "game/feedback/CameraShake.h"

namespace hoophop {

class CameraShakeReceiver : public engine::Component {
    HH_COMPONENT(CameraShakeReceiver)
public:
    void DoCameraShake() { CameraShake::Instance().Unwrap().SetShake(); }
    void DescribeOperations(engine::OperationTable& t) override {
        t.Add("DoCameraShake", [this] { DoCameraShake(); });
    }
};

} // namespace hoophop
