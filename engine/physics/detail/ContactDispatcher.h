#pragma once
// Hands one step's contact events to the scene, as PhysicsSystem's header describes: trigger
// events to each side's collider object and body object (each object once), collision events
// to each side's body object (or collider object) with a Collision record. Every call is
// guarded, and a side destroyed or disabled by an earlier call of the same dispatch is skipped.
#include <vector>

#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsSystem;
struct Collision;

class ContactDispatcher {
public:
    // The system resolves the events' ids to colliders. Every collision record is built in
    // `record` (the system's, kept from step to step, so that its contact list never allocates
    // again): a record is good for the duration of the call that receives it.
    ContactDispatcher(const PhysicsSystem& system, Collision& record) : _system(system), _record(record) {}

    void Dispatch(const std::vector<ContactEvent>& events) const;

private:
    struct Side;
    enum class Receiver { Object, Body, BodyOrObject };

    void DispatchTrigger(const ContactEvent& event, const Side& a, const Side& b) const;
    void DispatchCollision(const ContactEvent& event, const Side& a, const Side& b) const;
    // Calls every component of one side's receiver, call(component, other collider), while both
    // sides are still live.
    template <class F>
    void Deliver(const Side& a, const Side& b, bool sideA, Receiver which, const char* phase, F&& call) const;

    const PhysicsSystem& _system;
    Collision& _record;
};

} // namespace engine
