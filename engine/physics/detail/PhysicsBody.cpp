#include "engine/physics/detail/PhysicsBody.h"

#include <algorithm>
#include <new>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Below this a shape dimension is treated as a content mistake and clamped, so Bullet never
// sees a zero or negative extent.
constexpr float MIN_EXTENT = 1e-4f;
constexpr float DEFAULT_BOX_MARGIN = 0.04f;
// Bullet's CCD sweeps a sphere a bit smaller than the body so resting contacts do not trigger it.
constexpr float CCD_SPHERE_FRACTION = 0.8f;

float Positive(float v, const char* what, ObjectId id) {
    if (!(v >= MIN_EXTENT)) {
        Log::Error(std::string("physics object ") + std::to_string(id) + ": " + what + " " + std::to_string(v) +
                   " is not positive, using " + std::to_string(MIN_EXTENT));
        return MIN_EXTENT;
    }
    return v;
}

std::unique_ptr<btConvexShape> MakeShape(ObjectId id, const ShapeDesc& desc, float& innerRadius) {
    switch (desc.type) {
    case ShapeType::Box: {
        const glm::vec3 half(Positive(desc.size.x, "box size x", id) * 0.5f,
                             Positive(desc.size.y, "box size y", id) * 0.5f,
                             Positive(desc.size.z, "box size z", id) * 0.5f);
        auto box = std::make_unique<btBoxShape>(ToBt(half));
        innerRadius = std::min({half.x, half.y, half.z});
        // The box keeps its outer size and rounds its edges by the margin; a thin wall needs a
        // margin smaller than its half-thickness or its implicit size goes negative.
        box->setMargin(std::min(DEFAULT_BOX_MARGIN, innerRadius * 0.5f));
        return box;
    }
    case ShapeType::Sphere: {
        const float r = Positive(desc.radius, "sphere radius", id);
        innerRadius = r;
        return std::make_unique<btSphereShape>(r);
    }
    case ShapeType::Capsule: {
        const float r = Positive(desc.radius, "capsule radius", id);
        // The height runs tip to tip; Bullet wants the straight part between the cap centres.
        const float straight = std::max(0.0f, desc.height - 2.0f * r);
        innerRadius = r;
        switch (desc.axis) {
        case 0: return std::make_unique<btCapsuleShapeX>(r, straight);
        case 2: return std::make_unique<btCapsuleShapeZ>(r, straight);
        case 1: return std::make_unique<btCapsuleShape>(r, straight);
        default:
            Log::Error("physics object " + std::to_string(id) + ": capsule axis " + std::to_string(desc.axis) +
                       " is not 0, 1 or 2, using 1");
            return std::make_unique<btCapsuleShape>(r, straight);
        }
    }
    }
    return std::make_unique<btSphereShape>(0.5f);
}

// Per-second drag d as a per-step factor max(0, 1 - d·dt), turned into Bullet's damping, which
// scales velocity by (1 - damping)^dt.
float BulletDamping(float drag, float dt) {
    if (!(drag > 0.0f) || !(dt > 0.0f)) {
        return 0.0f;
    }
    const float perStep = std::max(0.0f, 1.0f - drag * dt);
    return std::clamp(1.0f - std::pow(perStep, 1.0f / dt), 0.0f, 1.0f);
}

} // namespace

void* PhysicsBody::operator new(std::size_t size) {
    void* body = BulletPool::Allocate(size, alignof(PhysicsBody));
    if (!body) throw std::bad_alloc();
    return body;
}

void PhysicsBody::operator delete(void* body) noexcept { BulletPool::Free(body); }

PhysicsBody::PhysicsBody(ObjectId id, const ObjectDesc& desc, const btVector3& gravity, float dampingDt)
    : _id(id),
      _userTag(desc.userTag),
      _motion(desc.motion),
      _trigger(desc.isTrigger),
      _layer(desc.layer),
      _useGravity(desc.useGravity),
      _continuous(desc.continuous),
      _mass(desc.mass),
      _linearDamping(desc.linearDamping),
      _angularDamping(desc.angularDamping),
      _dampingDt(dampingDt),
      _center(ToBt(desc.shape.center)) {
    if (_motion == MotionKind::Dynamic && !(_mass > 0.0f)) {
        Log::Error("physics object " + std::to_string(id) + ": dynamic mass " + std::to_string(_mass) +
                   " is not positive, using 1");
        _mass = 1.0f;
    }
    _shape = MakeShape(id, desc.shape, _innerRadius);
    const btTransform center = CenterFromPose(desc.position, desc.rotation);
    _motionState = std::make_unique<btDefaultMotionState>(center);
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, _shape.get(), btVector3(0, 0, 0));
    info.m_startWorldTransform = center;
    info.m_friction = desc.friction;
    info.m_restitution = desc.restitution;
    info.m_linearSleepingThreshold = desc.sleepLinear;
    info.m_angularSleepingThreshold = desc.sleepAngular;
    _body = std::make_unique<btRigidBody>(info);
    _body->setUserPointer(this);
    // Gravity is kept per body by the world: Bullet's world gravity reaches awake bodies only.
    _body->setFlags(_body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    _lastCenter = center;
    ApplyDamping(dampingDt);
    ApplyMotion(gravity);
}

PhysicsBody::~PhysicsBody() = default;

bool PhysicsBody::PairWanted(const PhysicsBody& x, const PhysicsBody& y) {
    if (x._trigger || y._trigger) {
        // Trigger events need something that moves; two static colliders never meet.
        return x._motion != MotionKind::Static || y._motion != MotionKind::Static;
    }
    // Solid contact needs a dynamic side: kinematic-kinematic and kinematic-static pairs
    // neither respond nor report.
    return x._motion == MotionKind::Dynamic || y._motion == MotionKind::Dynamic;
}

void PhysicsBody::SetDamping(float linear, float angular) {
    _linearDamping = linear;
    _angularDamping = angular;
    ApplyDamping(_dampingDt);
}

void PhysicsBody::ApplyDamping(float dt) {
    _dampingDt = dt;
    _body->setDamping(BulletDamping(_linearDamping, dt), BulletDamping(_angularDamping, dt));
}

void PhysicsBody::ApplyMotion(const btVector3& gravity) {
    int flags =
        _body->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                       btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (_trigger) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    if (_motion == MotionKind::Kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    }
    _body->setCollisionFlags(flags);

    if (_motion == MotionKind::Dynamic) {
        btVector3 inertia(0, 0, 0);
        _shape->calculateLocalInertia(_mass, inertia);
        _body->setMassProps(_mass, inertia);
        _body->setMotionState(nullptr);
    } else {
        // Static and kinematic bodies have infinite mass for the solver (setMassProps(0) also
        // sets CF_STATIC_OBJECT). A kinematic body keeps its mass for SetKinematic(false).
        _body->setMassProps(0.0f, btVector3(0, 0, 0));
        if (_motion == MotionKind::Kinematic) {
            _motionState->setWorldTransform(_body->getWorldTransform());
            _body->setMotionState(_motionState.get());
        } else {
            _body->setMotionState(nullptr);
            _body->setLinearVelocity(btVector3(0, 0, 0));
            _body->setAngularVelocity(btVector3(0, 0, 0));
        }
    }
    _body->updateInertiaTensor();

    switch (_motion) {
    case MotionKind::Static:
        // A sleeping static body is skipped against sleeping bodies and costs the broadphase
        // nothing while it stays put. Triggers sleep too: the contact detector carries over what
        // a sleeping body touched, and the world wakes a trigger for one step whenever it is
        // placed (PhysicsWorld::WakeForOneStep).
        _body->forceActivationState(ISLAND_SLEEPING);
        break;
    case MotionKind::Kinematic: _body->forceActivationState(DISABLE_DEACTIVATION); break;
    case MotionKind::Dynamic:
        _body->forceActivationState(ACTIVE_TAG);
        _body->setDeactivationTime(0.0f);
        break;
    }
    ApplyGravity(gravity);
    ApplyContinuous();
}

void PhysicsBody::ApplyContinuous() {
    if (_continuous && _motion == MotionKind::Dynamic) {
        _body->setCcdMotionThreshold(_innerRadius);
        _body->setCcdSweptSphereRadius(_innerRadius * CCD_SPHERE_FRACTION);
    } else {
        _body->setCcdMotionThreshold(0.0f);
        _body->setCcdSweptSphereRadius(0.0f);
    }
}

void PhysicsBody::ApplyGravity(const btVector3& gravity) {
    const bool falls = _motion == MotionKind::Dynamic && _useGravity;
    _body->setGravity(falls ? gravity : btVector3(0, 0, 0));
}

btTransform PhysicsBody::CenterTransform() const {
    if (_motion == MotionKind::Kinematic) {
        btTransform t;
        _motionState->getWorldTransform(t);
        return t;
    }
    return _body->getWorldTransform();
}

btTransform PhysicsBody::CenterFromPose(const glm::vec3& position, const glm::quat& rotation) const {
    return ToBt(position, rotation) * btTransform(btQuaternion::getIdentity(), _center);
}

Pose PhysicsBody::PoseFromCenter(const btTransform& center) const {
    // center * (identity, -_center), without multiplying the basis by the identity; most shapes
    // sit on their object's origin.
    const btVector3 origin = _center.isZero() ? center.getOrigin() : center.getOrigin() - center.getBasis() * _center;
    return Pose{ToGlm(origin), ToGlm(center.getRotation())};
}

btTransform PhysicsBody::PoseFrameToCenter(const btTransform& frame) const {
    return btTransform(btQuaternion::getIdentity(), -_center) * frame;
}

void PhysicsBody::SetKinematicTarget(const btTransform& center) {
    _motionState->setWorldTransform(center);
    // Asleep since it last stood still (DynamicsWorld::SleepStillKinematics): the move wakes it.
    if (_body->getActivationState() == ISLAND_SLEEPING) {
        _body->forceActivationState(DISABLE_DEACTIVATION);
    }
}

} // namespace engine
