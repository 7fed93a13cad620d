/*
 * Takes a set of limb bodies from following the character to falling freely on joints, and tracks
 * a temporary loss of balance before that. OnCreate puts a sensor on each limb's object; the
 * sensors feed hits into NotifyHit, which may start the Recover coroutine. SetDead is one-way: it
 * ends any loss of balance, detaches the limbs, makes them dynamic and then joins each to its
 * parent limb in their current poses.
 */
#include "engine/physics/RagdollController.h"

#include "engine/core/Errors.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RagdollLimbSensor.h"

namespace engine {

void RagdollLimb::VisitFields(FieldVisitor& v) {
    v("body", body);
    v("parent", parent);
    v("joint", joint, FieldInfo::Named(JOINTS));
    v("swing", swing, FieldInfo::Unit("radians"));
    v("twist", twist, FieldInfo::Unit("radians"));
    v("low", low, FieldInfo::Unit("radians"));
    v("high", high, FieldInfo::Unit("radians"));
}

void RagdollController::VisitFields(FieldVisitor& v) {
    v("limbs", limbs);
    v("deadParent", deadParent);
    v("onBalanceLost", onBalanceLost);
    v("onBalanceRegained", onBalanceRegained);
    v("onDead", onDead);
    v("balanceSpeed", balanceSpeed, {0, MAX_SPEED});
    v("recoverSeconds", recoverSeconds, {0, MAX_SECONDS});
}

void RagdollController::OnCreate() {
    // The fall happens in play: what it adds to lists has its room now.
    _joints.reserve(limbs.size());
    if (SceneObject* dead = deadParent.Get()) dead->ReserveChildren(dead->ChildCount() + limbs.size());
    for (auto& limb : limbs) {
        if (!limb.body) continue;
        SceneObject& o = limb.body->Object();
        // An object that already has a sensor keeps it, along with whatever controller it holds.
        if (!o.GetComponent<RagdollLimbSensor>()) o.AddComponent<RagdollLimbSensor>().controller = this;
    }
}

void RagdollController::CallAll(const std::vector<Binding>& bindings, const char* what) {
    for (const auto& b : bindings) Guard(this, what, [&] { b.Call(); });
}

void RagdollController::NotifyHit(const Collision& hit) {
    // A hit at exactly balanceSpeed counts: with 9, a speed of 9.0 passes and 8.9 is ignored. Hits
    // while off balance neither restart nor extend the wait.
    if (_dead || _offBalance || glm::length(hit.relativeVelocity) < balanceSpeed) return;
    _offBalance = true;
    CallAll(onBalanceLost, "onBalanceLost");
    StartRoutine(Recover());
}

Sequence RagdollController::Recover() {
    co_await WaitSeconds(recoverSeconds);
    _offBalance = false;
    // Death during the wait suppresses the regained bindings.
    if (!_dead) CallAll(onBalanceRegained, "onBalanceRegained");
}

void RagdollController::SetDead() {
    if (_dead) return;
    _dead = true;
    _offBalance = false;
    // The flags are already set, so a binding that calls SetDead again returns at once.
    CallAll(onDead, "onDead");
    PhysicsSystem* physics = PhysicsSystem::For(Object().GetScene());
    // Limbs leave the animated character first (parents before children, as listed), so each
    // keeps its world placement and no longer moves with it.
    for (auto& limb : limbs)
        if (limb.body) limb.body->Object().SetParent(deadParent.Get(), true);
    for (auto& limb : limbs)
        if (limb.body) limb.body->SetKinematic(false);
    if (!physics) return;
    PhysicsWorld& world = physics->World();
    for (auto& limb : limbs) {
        if (!limb.body || !limb.parent) continue;
        Collider* a = limb.body->DrivenCollider();
        Collider* b = limb.parent->DrivenCollider();
        if (!a || !b || a->PhysicsId() == NO_OBJECT || b->PhysicsId() == NO_OBJECT) continue;
        Pose pa = world.GetPose(a->PhysicsId());
        Pose pb = world.GetPose(b->PhysicsId());
        JointFrame fa; // the pivot at the limb's own origin
        // The limb's pose expressed in the parent's space, so both frames coincide in the world
        // when the joint is made. With an unrotated parent at (0, 1, 0) and a limb at (0, 3, 0),
        // the pivot is (0, 2, 0).
        JointFrame fb{glm::inverse(pb.rotation) * (pa.position - pb.position), glm::inverse(pb.rotation) * pa.rotation};
        JointId id =
            limb.joint == RagdollLimb::HINGE
                ? world.AddHinge(a->PhysicsId(), b->PhysicsId(), fa, fb, limb.low, limb.high)
                : world.AddConeTwist(a->PhysicsId(), b->PhysicsId(), fa, fb, limb.swing, limb.swing, limb.twist);
        _joints.push_back(id);
    }
}

} // namespace engine
