#pragma once
// Drives a character's physical body: one rigid body per limb. Alive, every limb is kinematic and
// follows the animated character; dead, the limbs leave the character, become dynamic bodies
// held together by joints, and collapse as a limp ragdoll. A hard hit on a living body knocks it
// off balance; it recovers after a moment. Both are reported through authored bindings.
//
// Authored fields:
//   limbs              body, parent limb (none for the root limb), joint (ConeTwist or Hinge;
//                      0 or 1 in older files) and limits in radians (swing, twist / low, high)
//   deadParent         where the limbs go when the body goes limp (none: the scene root)
//   onBalanceLost, onBalanceRegained  bindings called on those moments
//   onDead             bindings called once, when the body goes limp
//   balanceSpeed       relative speed of a hit that knocks the body off balance, units/s
//   recoverSeconds     scaled time until balance comes back
#include <vector>

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/FieldInfo.h"
#include "engine/core/Sequence.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

struct RagdollLimb {
    Handle<Rigidbody> body;
    Handle<Rigidbody> parent;
    int joint = CONE_TWIST;
    static constexpr int CONE_TWIST = 0;
    static constexpr int HINGE = 1;
    static constexpr EnumName JOINTS[] = {{CONE_TWIST, "ConeTwist"}, {HINGE, "Hinge"}};
    float swing = 0.7f;
    float twist = 0.5f;
    float low = -0.2f;
    float high = 2.2f;

    void VisitFields(FieldVisitor& v);
};

class RagdollController : public Component {
    HH_COMPONENT(RagdollController)
public:
    std::vector<RagdollLimb> limbs;
    Handle<SceneObject> deadParent;
    std::vector<Binding> onBalanceLost;
    std::vector<Binding> onBalanceRegained;
    std::vector<Binding> onDead;
    float balanceSpeed = 9.0f;
    float recoverSeconds = 1.5f;

    // Lets the body go limp. Idempotent.
    void SetDead();
    bool IsDead() const { return _dead; }
    bool OffBalance() const { return _offBalance; }
    // A limb was hit; called by the limbs' sensors.
    void NotifyHit(const Collision& hit);

    void VisitFields(FieldVisitor& v) override;
    void DescribeOperations(OperationTable& t) override {
        t.Add("SetDead", [this] { SetDead(); });
    }

protected:
    void OnCreate() override;

private:
    Sequence Recover();
    void CallAll(const std::vector<Binding>& bindings, const char* what);

    bool _dead = false;
    bool _offBalance = false;
    std::vector<JointId> _joints;
};

} // namespace engine
