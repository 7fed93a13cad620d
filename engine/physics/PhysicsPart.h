#pragma once
// A component of the physics system itself: colliders and rigid bodies. Such a part hears
// nothing of the contacts it takes part in (its object's other components do): the handlers
// are empty and final, so the contact dispatch passes parts by and builds no record for an
// object that has nothing else.
#include "engine/core/Component.h"

namespace engine {

class PhysicsPart : public Component {
public:
    void OnTriggerEnter(Collider&) final {}
    void OnTriggerStay(Collider&) final {}
    void OnTriggerExit(Collider&) final {}
    void OnCollisionEnter(const Collision&) final {}
    void OnCollisionStay(const Collision&) final {}
    void OnCollisionExit(const Collision&) final {}
};

} // namespace engine
