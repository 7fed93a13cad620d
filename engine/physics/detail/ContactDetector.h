#pragma once
// Works out which pairs touch once a step has run, from Bullet's manifolds: narrow-phase
// contacts at most PhysicsWorld::TOUCH_EPSILON apart (trigger pairs confirmed by a fresh test),
// pairs whose sides both sleep since the last step (Bullet leaves their manifolds as they were),
// and triggers a fast body crossed between its last pose and this one. The contact tracker turns
// the result into enter / stay / exit events. Only what Bullet looked at in the step is walked:
// manifolds with an awake side and the bodies it kept awake.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/detail/ContactTracker.h"

#include <LinearMath/btVector3.h>

class btCollisionDispatcher;

namespace engine {

class DynamicsWorld;
class PhysicsBody;

class ContactDetector final : public CarryOver {
public:
    using Bodies = BlockPool::Map<ObjectId, std::unique_ptr<PhysicsBody>>;

    ContactDetector(DynamicsWorld& world, btCollisionDispatcher& dispatcher, const LayerMatrix& layers,
                    const Bodies& bodies);

    // The pairs touching after this step; `tracker` holds those of the last one. With
    // sweepTriggers off, crossings between two poses are not looked for (the last poses are
    // still recorded). The list is the detector's own, refilled every step (its storage is
    // kept, so a step allocates nothing); the tracker may take it over and hand back another.
    // Pairs whose sides both sleep are not in it: Bullet leaves their manifolds as they were,
    // and the tracker asks Keep about each of them instead.
    std::vector<TouchingPair>& Find(const ContactTracker& tracker, bool sweepTriggers);

    // A pair of last step's whose sides both sleep still touches, unless a side changed kind or
    // layer meanwhile.
    bool Keep(TouchingPair& pair) const override;

private:
    const PhysicsBody& Body(ObjectId id) const;
    void CollectTouching(std::vector<TouchingPair>& touching) const;
    void SweepTriggers(const ContactTracker& tracker, bool sweep, std::vector<TouchingPair>& touching) const;

    DynamicsWorld& _world;
    btCollisionDispatcher& _dispatcher;
    const LayerMatrix& _layers;
    const Bodies& _bodies;
    std::vector<TouchingPair> _found;
    // A sweep's working lists, kept from step to step for their storage.
    static constexpr size_t SWEEP_PATH_ROOM = 64;
    mutable std::vector<const PhysicsBody*> _sweepHits;
    mutable std::vector<std::pair<btVector3, btVector3>> _sweepPaths;
};

} // namespace engine
