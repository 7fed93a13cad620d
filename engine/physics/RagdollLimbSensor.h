#pragma once
// Put on each limb by its RagdollController: hands the limb's collisions to the controller.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {

class RagdollController;
struct Collision;

class RagdollLimbSensor : public Component {
    HH_COMPONENT(RagdollLimbSensor)
public:
    Handle<RagdollController> controller;
    void OnCollisionEnter(const Collision& c) override;
};

} // namespace engine
