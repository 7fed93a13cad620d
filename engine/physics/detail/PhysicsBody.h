#pragma once
// One object of the physics world: its Bullet rigid body, shape and motion state, and the
// settings the world must re-apply whenever the object changes kind. Every object is a
// btRigidBody (static ones with mass 0), so joints, velocities and filters treat them alike.
//
// The body sits at the shape centre (the centre of mass), not at the object's pose: pose and
// body differ by the shape's centre offset, which keeps one convex shape per object (no
// compound) and makes bodies spin about their own centre.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/detail/BulletPool.h"
#include "engine/physics/detail/BulletConvert.h"

namespace engine {

class PhysicsBody {
public:
    using JointList = std::vector<JointId, BlockPool::Allocator<JointId>>;
    // Bodies are made in play (a thrown ball, a limb that falls): from the physics pool.
    static void* operator new(std::size_t size);
    static void operator delete(void* body) noexcept;

    PhysicsBody(ObjectId id, const ObjectDesc& desc, const btVector3& gravity, float dampingDt);
    ~PhysicsBody();
    PhysicsBody(const PhysicsBody&) = delete;
    PhysicsBody& operator=(const PhysicsBody&) = delete;

    static PhysicsBody* From(const btCollisionObject* object) {
        return static_cast<PhysicsBody*>(object->getUserPointer());
    }

    // Whether a pair of these two may ever produce contact events or contact response; the
    // broadphase drops every other pair. The layer matrix is applied separately (group/mask).
    static bool PairWanted(const PhysicsBody& x, const PhysicsBody& y);

    ObjectId Id() const { return _id; }
    btRigidBody& Body() { return *_body; }
    const btRigidBody& Body() const { return *_body; }
    btConvexShape& Shape() { return *_shape; }

    MotionKind Motion() const { return _motion; }
    bool IsTrigger() const { return _trigger; }
    bool IsDynamic() const { return _motion == MotionKind::Dynamic; }
    int Layer() const { return _layer; }
    bool Enabled() const { return _enabled; }
    bool InWorld() const { return _inWorld; }
    std::uint64_t UserTag() const { return _userTag; }
    float Mass() const { return _mass; }
    // The smallest half-thickness of the shape: how far it may move in one step before a thin
    // obstacle could slip between two poses.
    float InnerRadius() const { return _innerRadius; }

    void SetMotion(MotionKind motion) { _motion = motion; }
    void SetTrigger(bool trigger) { _trigger = trigger; }
    void SetLayer(int layer) { _layer = layer; }
    void SetEnabled(bool enabled) { _enabled = enabled; }
    void SetInWorld(bool inWorld) { _inWorld = inWorld; }
    void SetMass(float mass) { _mass = mass; }
    void SetUseGravity(bool useGravity) { _useGravity = useGravity; }
    void SetContinuous(bool continuous) { _continuous = continuous; }
    void SetDamping(float linear, float angular);

    // Re-applies flags, mass, motion state, activation, gravity and CCD for the current kind.
    // Call with the body out of the world; it keeps pose and velocity.
    void ApplyMotion(const btVector3& gravity);
    void ApplyGravity(const btVector3& gravity);
    void ApplyContinuous();
    // Bullet damps by (1 - d)^dt; this converts the per-second drag for a given step length.
    void ApplyDamping(float dt);

    // Centre-of-mass transform: what Bullet simulates. For kinematic bodies it is the motion
    // state's target, so a pose set this frame reads back before the step.
    btTransform CenterTransform() const;
    btTransform CenterFromPose(const glm::vec3& position, const glm::quat& rotation) const;
    Pose PoseFromCenter(const btTransform& center) const;
    // A frame given in the object's pose frame, expressed in the body's centre frame.
    btTransform PoseFrameToCenter(const btTransform& frame) const;

    void SetKinematicTarget(const btTransform& center);

    // Last centre pose seen after a step (or set by a teleport): the start of the trigger sweep.
    const btTransform& LastCenter() const { return _lastCenter; }
    void SetLastCenter(const btTransform& center) { _lastCenter = center; }

    // Velocity the body carried into the solver in a given step (see DynamicsWorld).
    void RecordPresolveVelocity(const btVector3& velocity, std::uint64_t step) {
        _presolveVelocity = velocity;
        _presolveStep = step;
    }
    bool HasPresolveVelocity(std::uint64_t step) const { return _presolveStep == step; }
    const btVector3& PresolveVelocity() const { return _presolveVelocity; }

    JointList& Joints() { return _joints; }

private:
    ObjectId _id;
    std::uint64_t _userTag;
    MotionKind _motion;
    bool _trigger;
    int _layer;
    bool _enabled = true;
    bool _inWorld = false;
    bool _useGravity;
    bool _continuous;
    float _mass;
    float _linearDamping;
    float _angularDamping;
    float _dampingDt;
    float _innerRadius = 0.5f;
    btVector3 _center;
    std::unique_ptr<btConvexShape> _shape;
    std::unique_ptr<btDefaultMotionState> _motionState;
    std::unique_ptr<btRigidBody> _body;
    btTransform _lastCenter;
    btVector3 _presolveVelocity{0.0f, 0.0f, 0.0f};
    std::uint64_t _presolveStep = 0;
    JointList _joints{BlockPool::Allocator<JointId>(BulletPool::Blocks())};
};

} // namespace engine
