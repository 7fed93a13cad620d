#pragma once
// The Bullet objects behind one PhysicsWorld, which builds and wires them. Declared in
// destruction order: the world goes before what it uses.
#include <memory>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/detail/DynamicsWorld.h"
#include "engine/physics/detail/NarrowPhasePass.h"

namespace engine {

struct BulletWorld {
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    NarrowPhasePass pass;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> sphereBox;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> boxSphere;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> sphereSphere;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> sphereBoxQuery;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> boxSphereQuery;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    std::unique_ptr<btOverlapFilterCallback> pairFilter;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<DynamicsWorld> world;
};

} // namespace engine
