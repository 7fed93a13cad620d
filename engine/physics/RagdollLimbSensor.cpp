/*
 * Forwards new collisions to the controller, dropping them when none is set.
 */
#include "engine/physics/RagdollLimbSensor.h"

#include "engine/physics/RagdollController.h"

namespace engine {

void RagdollLimbSensor::OnCollisionEnter(const Collision& c) {
    if (controller) controller->NotifyHit(c);
}

} // namespace engine
