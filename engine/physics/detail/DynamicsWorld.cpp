#include "engine/physics/detail/DynamicsWorld.h"

#include <algorithm>

#include "engine/physics/detail/PhysicsBody.h"

namespace engine {

void DynamicsWorld::solveConstraints(btContactSolverInfo& solverInfo)
{
    // The solver starts from v + F/m·dt (gravity is one of the forces); that is the velocity a
    // body hits with.
    const btScalar dt = solverInfo.m_timeStep;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (PhysicsBody* record = PhysicsBody::From(body)) {
            btVector3 v = body->getLinearVelocity();
            if (body->isActive()) {
                v += body->getTotalForce() * body->getInvMass() * dt;
            }
            record->RecordPresolveVelocity(v, _stepIndex);
        }
    }
    btDiscreteDynamicsWorld::solveConstraints(solverInfo);
}

void DynamicsWorld::CollectPredictive()
{
    _predictive.clear();
    for (int i = 0; i < m_predictiveManifolds.size(); ++i) {
        _predictive.push_back(m_predictiveManifolds[i]);
    }
    std::sort(_predictive.begin(), _predictive.end());
}

void DynamicsWorld::ReleasePredictive()
{
    releasePredictiveContacts();
    _predictive.clear();
}

bool DynamicsWorld::IsPredictive(const btPersistentManifold* manifold) const
{
    return std::binary_search(_predictive.begin(), _predictive.end(), manifold);
}

} // namespace engine
