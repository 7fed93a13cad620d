#pragma once
// Put on each limb by its RagdollController: hands the limb's collisions to the controller.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RagdollController.h"

namespace engine {

class RagdollLimbSensor : public Component {
    HH_COMPONENT(RagdollLimbSensor)
public:
    Handle<RagdollController> controller;
    void OnCollisionEnter(const Collision& c) override;
};

} // namespace engine
