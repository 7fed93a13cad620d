#include "engine/physics/detail/DynamicsWorld.h"

#include <algorithm>

#include "engine/physics/detail/PhysicsBody.h"

namespace engine {

void DynamicsWorld::solveConstraints(btContactSolverInfo& solverInfo) {
    // The solver starts from v + F/m·dt (gravity is one of the forces); that is the velocity a
    // body hits with.
    const btScalar dt = solverInfo.m_timeStep;
    // A sleeping body is not recorded: it carries nothing into the solver, and its velocity
    // after the step is the one it had before.
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (!body->isActive()) {
            continue;
        }
        if (PhysicsBody* record = PhysicsBody::From(body)) {
            record->RecordPresolveVelocity(body->getLinearVelocity() + body->getTotalForce() * body->getInvMass() * dt,
                                           _stepIndex);
        }
    }
    btDiscreteDynamicsWorld::solveConstraints(solverInfo);
}

void DynamicsWorld::CollectPredictive() {
    _predictive.clear();
    for (int i = 0; i < m_predictiveManifolds.size(); ++i) {
        _predictive.push_back(m_predictiveManifolds[i]);
    }
    std::sort(_predictive.begin(), _predictive.end());
}

void DynamicsWorld::CollectAwake() {
    _awake.clear();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isActive()) {
            _awake.push_back(body);
        }
    }
}

bool DynamicsWorld::MovedInStep(const btCollisionObject& object) {
    const btRigidBody* body = btRigidBody::upcast(&object);
    if (body == nullptr || body->isStaticObject()) {
        return false; // triggers and static bodies move only by code, before the step
    }
    if (body->isKinematicObject()) {
        // The step derived the velocity from the move; no move, no velocity.
        return !body->getLinearVelocity().isZero() || !body->getAngularVelocity().isZero();
    }
    return body->isActive();
}

void DynamicsWorld::SleepStillKinematics() {
    for (btRigidBody* body : _awake) {
        if (body->isKinematicObject() && body->hasContactResponse() &&
            body->getActivationState() == DISABLE_DEACTIVATION && !MovedInStep(*body)) {
            body->forceActivationState(ISLAND_SLEEPING);
        }
    }
}

void DynamicsWorld::RefreshMovedPairs() {
    bool moved = false;
    for (btRigidBody* body : _awake) {
        if (MovedAfterNarrowPhase(*body)) {
            updateSingleAabb(body);
            moved = true;
        }
    }
    if (!moved) {
        return;
    }
    m_broadphasePairCache->calculateOverlappingPairs(m_dispatcher1);
    auto* dispatcher = static_cast<btCollisionDispatcher*>(m_dispatcher1);
    btNearCallback nearCallback = dispatcher->getNearCallback();
    btBroadphasePairArray& pairs = m_broadphasePairCache->getOverlappingPairCache()->getOverlappingPairArray();
    _pass->afterStep = true;
    for (int i = 0; i < pairs.size(); ++i) {
        btBroadphasePair& pair = pairs[i];
        const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        if (MovedAfterNarrowPhase(*a) || MovedAfterNarrowPhase(*b)) {
            nearCallback(pair, *dispatcher, getDispatchInfo());
        }
    }
    _pass->afterStep = false;
}

void DynamicsWorld::ReleasePredictive() {
    releasePredictiveContacts();
    _predictive.clear();
}

bool DynamicsWorld::IsPredictive(const btPersistentManifold* manifold) const {
    return std::binary_search(_predictive.begin(), _predictive.end(), manifold);
}

} // namespace engine
