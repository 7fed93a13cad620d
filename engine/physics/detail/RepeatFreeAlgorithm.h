#pragma once
// The exact one-point tests (sphere-box, sphere-sphere), which know when they last ran.
//
// After each step PhysicsWorld runs the narrow phase again on the poses the step ended with, so
// that contacts are reported in the step they happen. The next step's own narrow phase then sees
// those same poses again, unless code moved a side, changed its material or shape, or a side is
// kinematic (Bullet carries a kinematic body to its new pose just before that pass). For these
// tests the same poses give the same single point, and putting it into the manifold a second
// time changes nothing the solver reads, so that repeat is skipped. Tests that keep several
// points (box-box, GJK) do not repeat exactly and always run.
#include <cstdint>
#include <utility>

#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btSphereSphereCollisionAlgorithm.h>

#include "engine/physics/detail/NarrowPhasePass.h"

namespace engine {

template <class Base>
class RepeatFreeAlgorithm final : public Base {
public:
    template <class... Args>
    explicit RepeatFreeAlgorithm(NarrowPhasePass& pass, Args&&... args)
        : Base(std::forward<Args>(args)...), _pass(&pass) {}

    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                          const btDispatcherInfo& info, btManifoldResult* result) override {
        if (IsRepeat(*a->getCollisionObject(), *b->getCollisionObject())) {
            _lastRanAfterStep = false;
            ++_pass->skipped;
            return;
        }
        Base::processCollision(a, b, info, result);
        _lastRanAfterStep = _pass->afterStep;
        _revisionA = a->getCollisionObject()->getUpdateRevisionInternal();
        _revisionB = b->getCollisionObject()->getUpdateRevisionInternal();
    }

    struct CreateFunc final : btCollisionAlgorithmCreateFunc {
        explicit CreateFunc(NarrowPhasePass& p, bool swapped = false) : pass(p) { m_swapped = swapped; }
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* a,
                                                       const btCollisionObjectWrapper* b) override;
        NarrowPhasePass& pass;
    };

private:
    // Bodies asleep since are not tested by Bullet at all, and waking one moves nothing, so the
    // repeat can come any number of steps later. Moves and changes by code (a new pose, material
    // or shape) count up a body's revision; a kinematic body is moved without one.
    bool IsRepeat(const btCollisionObject& a, const btCollisionObject& b) const {
        return _pass->skipRepeats && !_pass->afterStep && _lastRanAfterStep && !a.isKinematicObject() &&
               !b.isKinematicObject() && a.getUpdateRevisionInternal() == _revisionA &&
               b.getUpdateRevisionInternal() == _revisionB;
    }

    NarrowPhasePass* _pass;
    bool _lastRanAfterStep = false; // the last test was the after-step pass's
    int _revisionA = 0;
    int _revisionB = 0;
};

using RepeatFreeSphereBox = RepeatFreeAlgorithm<btSphereBoxCollisionAlgorithm>;
using RepeatFreeSphereSphere = RepeatFreeAlgorithm<btSphereSphereCollisionAlgorithm>;

// The dispatcher hands out blocks sized for its largest stock algorithm, the convex one.
static_assert(sizeof(RepeatFreeSphereBox) <= sizeof(btConvexConvexAlgorithm));
static_assert(sizeof(RepeatFreeSphereSphere) <= sizeof(btConvexConvexAlgorithm));

template <>
inline btCollisionAlgorithm* RepeatFreeSphereBox::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b) {
    void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(RepeatFreeSphereBox));
    return new (memory) RepeatFreeSphereBox(pass, nullptr, ci, a, b, m_swapped);
}

template <>
inline btCollisionAlgorithm* RepeatFreeSphereSphere::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b) {
    void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(RepeatFreeSphereSphere));
    return new (memory) RepeatFreeSphereSphere(pass, nullptr, ci, a, b);
}

} // namespace engine
