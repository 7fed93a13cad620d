#pragma once
// Turns "which pairs touch after this step" into enter / stay / exit events by diffing against
// the previous step. It works on ids only and never sees Bullet, so the event rules stay in one
// place and can be reasoned about without a simulation.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsBody;

struct TouchingPair {
    ObjectId a = NO_OBJECT; // a < b
    ObjectId b = NO_OBJECT;
    bool trigger = false;  // trigger pair or collision pair
    bool sendStay = true;  // false for a collision whose moving sides are all asleep
    float distance = 0.0f; // deepest contact (negative = penetration); merges keep the smallest
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f}; // from b towards a
    // The two bodies when the detector knew them (null otherwise), so that a pair carried over
    // while both sides sleep needs no look-up. Valid while the pair is tracked: a body's pairs
    // are forgotten before it leaves the world.
    const PhysicsBody* bodyA = nullptr;
    const PhysicsBody* bodyB = nullptr;

    std::uint64_t Key() const { return (std::uint64_t(a) << 32) | b; }
};

// Decides, for a pair that touched last step and is not among this step's, whether it still
// touches without being looked at (both sides asleep, so Bullet left it as it was). A kept pair
// is brought up to date in place; one that is not is left as it was.
class CarryOver {
public:
    virtual bool Keep(TouchingPair& pair) const = 0;

protected:
    ~CarryOver() = default;
};

class ContactTracker {
public:
    // Room for this many pairs and events a step from the start, so that a busier moment of
    // play than any before it (a knock-down among the balls) grows nothing.
    static constexpr size_t WORKING_ROOM = 256;
    ContactTracker() {
        _touching.reserve(WORKING_ROOM);
        _next.reserve(WORKING_ROOM);
        _pending.reserve(WORKING_ROOM);
    }

    // Takes this step's touching pairs (any order, duplicates allowed) and the pairs of the last
    // step that `carry` keeps, replaces the previous set with them and writes this step's
    // events, sorted by type, then a, then b, with each event's two bodies beside it (null for a
    // side the detector did not name). The events' relative velocity is left zero for the caller
    // to fill in. `current` is emptied; its storage and the tracker's are kept, so a step
    // allocates nothing once they have grown. A kept pair costs a look at it, no sorting.
    void Update(std::vector<TouchingPair>& current, const CarryOver& carry, std::vector<ContactEvent>& events,
                std::vector<std::pair<const PhysicsBody*, const PhysicsBody*>>& eventBodies);

    // Pairs touching after the last Update, sorted by (a, b).
    const std::vector<TouchingPair>& Touching() const { return _touching; }
    bool IsTouching(ObjectId a, ObjectId b) const;

    // Drops every pair of the object without any exit: a disabled or destroyed collider leaves
    // its triggers silently.
    void Forget(ObjectId id);

private:
    struct Pending {
        ContactEvent event;
        const PhysicsBody* a;
        const PhysicsBody* b;
    };
    void Emit(ContactType type, const TouchingPair& pair);
    void PlaceEvents(std::vector<ContactEvent>& events,
                     std::vector<std::pair<const PhysicsBody*, const PhysicsBody*>>& eventBodies);

    std::vector<TouchingPair> _touching;
    std::vector<TouchingPair> _next;
    std::vector<Pending> _pending; // this step's events in pair order, before the sort by type
};

} // namespace engine
