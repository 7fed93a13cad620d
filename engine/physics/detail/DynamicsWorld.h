#pragma once
// Bullet's discrete world with two additions the contact events need:
// - the velocity each body carries into the solver, recorded per step, so an impact reports
//   the speed it hit with rather than what is left after the solver stopped it;
// - which manifolds are CCD's speculative ones, so they are not mistaken for contact.
#include <cstdint>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/detail/NarrowPhasePass.h"

namespace engine {

class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // Numbers the step about to run; snapshots are tagged with it.
    void BeginStep(std::uint64_t stepIndex) { _stepIndex = stepIndex; }
    // Where the passes are told apart; the world must be given one before its first step.
    void UsePass(NarrowPhasePass& pass) { _pass = &pass; }
    // Valid after a step until the next one.
    bool IsPredictive(const btPersistentManifold* manifold) const;
    void CollectPredictive();
    // The bodies Bullet kept awake through the step just run (dynamic and kinematic), in its own
    // order. Everything after the step looks only at these: a sleeping body neither moved nor
    // had its pairs looked at by Bullet.
    void CollectAwake();
    const std::vector<btRigidBody*>& Awake() const { return _awake; }
    // Room for this many awake bodies, so a body added in play does not grow the list.
    void KeepRoomForBodies(std::size_t count) { _awake.reserve(count); }
    // The narrow phase again, on the poses the step ended with, for the pairs with a side the
    // step moved after its own narrow phase (an awake dynamic body): boxes, broadphase pairs,
    // then each such pair's contacts. Every other pair's manifold came from the step's own pass
    // on the same poses and already answers: a kinematic body is carried to its new pose before
    // that pass, so a still scene costs no second pass, and neither does one where only
    // kinematic bodies move.
    void RefreshMovedPairs();
    // Kinematic bodies that did not move in the step just run go to sleep, so that a still
    // character's limbs cost nothing (no box update, no pairs with other sleeping bodies);
    // PhysicsBody wakes one when it is given a new pose. Kinematic triggers stay awake: they
    // must see bodies that fell asleep inside them.
    void SleepStillKinematics();
    // Whether the object moved in the step just run.
    static bool MovedInStep(const btCollisionObject& object);
    // Whether it moved after the step's own narrow phase had looked at it.
    static bool MovedAfterNarrowPhase(const btCollisionObject& object) {
        return !object.isStaticOrKinematicObject() && object.isActive();
    }
    // Speculative manifolds name their bodies; drop them before a body leaves the world so no
    // stale pointer survives until the next step releases them.
    void ReleasePredictive();

protected:
    void solveConstraints(btContactSolverInfo& solverInfo) override;

private:
    std::uint64_t _stepIndex = 0;
    NarrowPhasePass* _pass = nullptr;
    std::vector<const btPersistentManifold*> _predictive;
    std::vector<btRigidBody*> _awake;
};

} // namespace engine
