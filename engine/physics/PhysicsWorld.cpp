#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>
#include <string>

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/Log.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/BulletPool.h"
#include "engine/physics/detail/BulletWorld.h"
#include "engine/physics/detail/ContactDetector.h"
#include "engine/physics/detail/ContactTracker.h"
#include "engine/physics/detail/DynamicsWorld.h"
#include "engine/physics/detail/PhysicsBody.h"
#include "engine/physics/detail/RepeatFreeAlgorithm.h"

namespace engine {

struct PhysicsJoint {
    // Joints are made in play (a body that falls limp): from the physics pool.
    static void* operator new(std::size_t size) {
        void* joint = BulletPool::Allocate(size, alignof(PhysicsJoint));
        if (!joint) throw std::bad_alloc();
        return joint;
    }
    static void operator delete(void* joint) noexcept { BulletPool::Free(joint); }

    JointId id = NO_JOINT;
    ObjectId a = NO_OBJECT;
    ObjectId b = NO_OBJECT;
    std::unique_ptr<btTypedConstraint> constraint;
    bool inWorld = false;
};

namespace {

// Bullet multiplies friction and restitution; the game's materials were tuned for the average.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * 0.5f;
}

btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * 0.5f;
}

// The broadphase keeps only pairs whose layers collide (group/mask, both ways) and whose kinds
// can produce contact events or response. Static-static and kinematic-static pairs never reach
// the narrow phase at all.
class PairFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 ||
            (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0) {
            return false;
        }
        const PhysicsBody* x = PhysicsBody::From(static_cast<btCollisionObject*>(p0->m_clientObject));
        const PhysicsBody* y = PhysicsBody::From(static_cast<btCollisionObject*>(p1->m_clientObject));
        return x == nullptr || y == nullptr || PhysicsBody::PairWanted(*x, *y);
    }
};

// Bullet's own ray filter also tests the ray's group (1) against each object's mask, which hides
// objects whose layer row lacks layer 0. Here only the object's layer bit is tested.
class LayerRayCallback : public btCollisionWorld::ClosestRayResultCallback {
public:
    LayerRayCallback(const btVector3& from, const btVector3& to, std::uint32_t layerMask, bool hitTriggers)
        : ClosestRayResultCallback(from, to), _layerMask(layerMask), _hitTriggers(hitTriggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if ((static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & _layerMask) == 0) {
            return false;
        }
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return _hitTriggers || object->hasContactResponse();
    }

private:
    std::uint32_t _layerMask;
    bool _hitTriggers;
};

int Group(int layer) { return static_cast<int>(1u << layer); }

} // namespace

// The pool is in place before the world's first Bullet object (the program's start has set it
// already; the call keeps the pool linked wherever a world is).
BlockPool& PhysicsWorld::Memory() { return BulletPool::Blocks(); }

PhysicsWorld::PhysicsWorld()
    : _bullet((BulletPool::Install(), std::make_unique<BulletWorld>())), _objects(Memory()), _joints(Memory()) {
    gCalculateCombinedFrictionCallback = &AverageFriction;
    gCalculateCombinedRestitutionCallback = &AverageRestitution;

    BulletWorld& bullet = *_bullet;
    // Bullet's own pools hold 4,096 of each, 4.2 MB resident from the start.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = CONTACT_POOL;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = CONTACT_POOL;
    bullet.config = std::make_unique<btDefaultCollisionConfiguration>(pools);
    bullet.dispatcher = std::make_unique<btCollisionDispatcher>(bullet.config.get());
    // Out of the box Bullet sends sphere-box pairs through GJK, whose distance goes wrong by
    // centimetres against a long thin box (a ball 2.4 cm deep in a 92 x 0.2 slab read as 0.7 cm
    // apart). The exact sphere-box test is there, just not registered.
    // Queries (a trigger's fresh test) take the stock one; the world's own pairs take one that
    // skips repeating the after-step pass.
    bullet.sphereBoxQuery = std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>();
    bullet.boxSphereQuery = std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>();
    bullet.boxSphereQuery->m_swapped = true;
    bullet.sphereBox = std::make_unique<RepeatFreeSphereBox::CreateFunc>(bullet.pass);
    bullet.boxSphere = std::make_unique<RepeatFreeSphereBox::CreateFunc>(bullet.pass, true);
    bullet.sphereSphere = std::make_unique<RepeatFreeSphereSphere::CreateFunc>(bullet.pass);
    bullet.dispatcher->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, bullet.sphereBox.get());
    bullet.dispatcher->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, bullet.boxSphere.get());
    bullet.dispatcher->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE,
                                                   bullet.sphereSphere.get());
    bullet.dispatcher->registerClosestPointsCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                                       bullet.sphereBoxQuery.get());
    bullet.dispatcher->registerClosestPointsCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE,
                                                       bullet.boxSphereQuery.get());
    bullet.broadphase = std::make_unique<btDbvtBroadphase>();
    bullet.pairFilter = std::make_unique<PairFilter>();
    bullet.broadphase->getOverlappingPairCache()->setOverlapFilterCallback(bullet.pairFilter.get());
    bullet.solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    bullet.world = std::make_unique<DynamicsWorld>(bullet.dispatcher.get(), bullet.broadphase.get(),
                                                   bullet.solver.get(), bullet.config.get());
    bullet.world->UsePass(bullet.pass);
    bullet.world->setGravity(ToBt(_gravity));
    // Sleeping and static bodies keep their boxes; teleports update theirs explicitly.
    bullet.world->setForceUpdateAllAabbs(false);
    _tracker = std::make_unique<ContactTracker>();
    _events.reserve(ContactTracker::WORKING_ROOM);
    _eventBodies.reserve(ContactTracker::WORKING_ROOM);
    _detector = std::make_unique<ContactDetector>(*bullet.world, *bullet.dispatcher, _layers, _objects);
}

PhysicsWorld::~PhysicsWorld() {
    _bullet->world->ReleasePredictive();
    for (auto& [id, joint] : _joints) {
        if (joint->inWorld) {
            _bullet->world->removeConstraint(joint->constraint.get());
        }
    }
    _joints.clear();
    for (auto& [id, body] : _objects) {
        if (body->InWorld()) {
            _bullet->world->removeRigidBody(&body->Body());
        }
    }
    _objects.clear();
}

void PhysicsWorld::SetSkipRepeatedTests(bool skip) { _bullet->pass.skipRepeats = skip; }

std::uint64_t PhysicsWorld::SkippedRepeatedTests() const { return _bullet->pass.skipped; }

PhysicsBody& PhysicsWorld::Object(ObjectId id) {
    auto it = _objects.find(id);
    if (it == _objects.end()) {
        throw std::out_of_range("physics: no object " + std::to_string(id));
    }
    return *it->second;
}

const PhysicsBody& PhysicsWorld::Object(ObjectId id) const {
    auto it = _objects.find(id);
    if (it == _objects.end()) {
        throw std::out_of_range("physics: no object " + std::to_string(id));
    }
    return *it->second;
}

// --- Objects

ObjectId PhysicsWorld::Add(const ObjectDesc& desc) {
    LayerMatrix::CheckLayer(desc.layer);
    const ObjectId id = _nextObject++;
    auto body = std::make_unique<PhysicsBody>(id, desc, ToBt(_gravity), _dampingDt);
    PhysicsBody& ref = *body;
    _objects.emplace(id, std::move(body));
    AddToWorld(ref);
    return id;
}

void PhysicsWorld::AddToWorld(PhysicsBody& body) {
    _bullet->world->addRigidBody(&body.Body(), Group(body.Layer()), static_cast<int>(_layers.Row(body.Layer())));
    body.SetInWorld(true);
    if (body.IsDynamic()) {
        body.Body().activate(true);
    }
    WakeForOneStep(body);
    body.SetLastCenter(body.CenterTransform());
}

void PhysicsWorld::WakeForOneStep(PhysicsBody& body) {
    if (body.Motion() != MotionKind::Static || !body.IsTrigger() || !body.InWorld() || body.Body().isActive()) {
        return;
    }
    body.Body().forceActivationState(ACTIVE_TAG);
    _wokenTriggers.push_back(&body);
}

void PhysicsWorld::SleepWokenTriggers() {
    for (PhysicsBody* body : _wokenTriggers) {
        body->Body().forceActivationState(ISLAND_SLEEPING);
    }
    _wokenTriggers.clear();
}

void PhysicsWorld::RemoveFromWorld(PhysicsBody& body) {
    if (!body.InWorld()) {
        return;
    }
    _bullet->world->ReleasePredictive();
    _bullet->world->removeRigidBody(&body.Body());
    body.SetInWorld(false);
    std::erase(_wokenTriggers, &body);
}

void PhysicsWorld::Reinsert(PhysicsBody& body, bool reapplyMotion) {
    const bool wasInWorld = body.InWorld();
    RemoveFromWorld(body);
    if (reapplyMotion) {
        body.ApplyMotion(ToBt(_gravity));
    }
    if (wasInWorld) {
        AddToWorld(body);
        WakeTouching(body.Id());
    }
}

void PhysicsWorld::WakeTouching(ObjectId id) {
    // Bullet leaves a body asleep when what it rests on goes away or changes; it should fall.
    for (const TouchingPair& p : _tracker->Touching()) {
        if (p.a != id && p.b != id) {
            continue;
        }
        auto it = _objects.find(p.a == id ? p.b : p.a);
        if (it != _objects.end() && it->second->IsDynamic() && it->second->InWorld()) {
            it->second->Body().activate(true);
        }
    }
}

bool PhysicsWorld::Remove(ObjectId id) {
    auto it = _objects.find(id);
    if (it == _objects.end()) {
        return false;
    }
    PhysicsBody& body = *it->second;
    const std::vector<JointId> joints(body.Joints().begin(), body.Joints().end());
    for (JointId j : joints) {
        RemoveJoint(j);
    }
    WakeTouching(id);
    _tracker->Forget(id);
    RemoveFromWorld(body);
    _objects.erase(it);
    return true;
}

bool PhysicsWorld::Contains(ObjectId id) const { return _objects.count(id) != 0; }

void PhysicsWorld::SetEnabled(ObjectId id, bool enabled) {
    PhysicsBody& body = Object(id);
    if (body.Enabled() == enabled) {
        return;
    }
    body.SetEnabled(enabled);
    if (enabled) {
        AddToWorld(body);
        for (JointId j : body.Joints()) {
            LinkJoint(*_joints.at(j));
        }
    } else {
        for (JointId j : body.Joints()) {
            UnlinkJoint(*_joints.at(j));
        }
        WakeTouching(id);
        _tracker->Forget(id);
        RemoveFromWorld(body);
    }
}

bool PhysicsWorld::IsEnabled(ObjectId id) const { return Object(id).Enabled(); }

void PhysicsWorld::SetLayer(ObjectId id, int layer) {
    LayerMatrix::CheckLayer(layer);
    PhysicsBody& body = Object(id);
    if (body.Layer() == layer) {
        return;
    }
    body.SetLayer(layer);
    Reinsert(body, false);
}

int PhysicsWorld::Layer(ObjectId id) const { return Object(id).Layer(); }

void PhysicsWorld::SetTrigger(ObjectId id, bool trigger) {
    PhysicsBody& body = Object(id);
    if (body.IsTrigger() == trigger) {
        return;
    }
    body.SetTrigger(trigger);
    Reinsert(body, true);
}

bool PhysicsWorld::IsTrigger(ObjectId id) const { return Object(id).IsTrigger(); }
MotionKind PhysicsWorld::Motion(ObjectId id) const { return Object(id).Motion(); }
std::uint64_t PhysicsWorld::UserTag(ObjectId id) const { return Object(id).UserTag(); }

// --- Pose

void PhysicsWorld::SetPose(ObjectId id, const glm::vec3& position, const glm::quat& rotation) {
    PhysicsBody& body = Object(id);
    const btTransform center = body.CenterFromPose(position, rotation);
    if (body.Motion() == MotionKind::Kinematic) {
        // Bullet reads the target at the start of the next step and derives the velocity from
        // the move; the sweep start stays at the last pose because this is real motion.
        body.SetKinematicTarget(center);
        return;
    }
    btRigidBody& rb = body.Body();
    rb.setWorldTransform(center);
    rb.setInterpolationWorldTransform(center);
    body.SetLastCenter(center);
    if (!body.InWorld()) {
        return;
    }
    if (body.IsDynamic()) {
        rb.activate(true);
    }
    WakeForOneStep(body);
    _bullet->world->updateSingleAabb(&rb);
}

Pose PhysicsWorld::GetPose(ObjectId id) const {
    const PhysicsBody& body = Object(id);
    return body.PoseFromCenter(body.CenterTransform());
}

// --- Velocity and forces

glm::vec3 PhysicsWorld::LinearVelocity(ObjectId id) const { return ToGlm(Object(id).Body().getLinearVelocity()); }
glm::vec3 PhysicsWorld::AngularVelocity(ObjectId id) const { return ToGlm(Object(id).Body().getAngularVelocity()); }

namespace {
// Velocities and forces act on dynamic bodies only, and wake them: a sleeping body would ignore
// a new velocity until it is woken.
template <class F>
void OnDynamic(PhysicsBody& body, F&& change) {
    if (!body.IsDynamic()) {
        return;
    }
    change(body.Body());
    body.Body().activate(true);
}
} // namespace

void PhysicsWorld::SetLinearVelocity(ObjectId id, const glm::vec3& velocity) {
    OnDynamic(Object(id), [&](btRigidBody& b) { b.setLinearVelocity(ToBt(velocity)); });
}

void PhysicsWorld::SetAngularVelocity(ObjectId id, const glm::vec3& velocity) {
    OnDynamic(Object(id), [&](btRigidBody& b) { b.setAngularVelocity(ToBt(velocity)); });
}

void PhysicsWorld::AddVelocityChange(ObjectId id, const glm::vec3& deltaVelocity) {
    OnDynamic(Object(id), [&](btRigidBody& b) { b.setLinearVelocity(b.getLinearVelocity() + ToBt(deltaVelocity)); });
}

void PhysicsWorld::AddForce(ObjectId id, const glm::vec3& force) {
    OnDynamic(Object(id), [&](btRigidBody& b) { b.applyCentralForce(ToBt(force)); });
}

void PhysicsWorld::AddImpulse(ObjectId id, const glm::vec3& impulse) {
    OnDynamic(Object(id), [&](btRigidBody& b) { b.applyCentralImpulse(ToBt(impulse)); });
}

void PhysicsWorld::SetKinematic(ObjectId id, bool kinematic) {
    PhysicsBody& body = Object(id);
    if (body.Motion() == MotionKind::Static) {
        Log::Error("physics object " + std::to_string(id) + ": a static object cannot become kinematic or dynamic");
        return;
    }
    const MotionKind motion = kinematic ? MotionKind::Kinematic : MotionKind::Dynamic;
    if (body.Motion() == motion) {
        return;
    }
    if (motion == MotionKind::Dynamic && !(body.Mass() > 0.0f)) {
        body.SetMass(1.0f);
    }
    // The kinematic body's motion-state pose is where it is now; make it the body's pose before
    // the flags change, so the body does not jump back to the last stepped pose.
    body.Body().setWorldTransform(body.CenterTransform());
    body.SetMotion(motion);
    Reinsert(body, true);
}

void PhysicsWorld::SetMass(ObjectId id, float mass) {
    PhysicsBody& body = Object(id);
    if (!(mass > 0.0f)) {
        Log::Error("physics object " + std::to_string(id) + ": mass " + std::to_string(mass) + " is not positive");
        return;
    }
    body.SetMass(mass);
    if (body.IsDynamic()) {
        btVector3 inertia(0, 0, 0);
        body.Shape().calculateLocalInertia(mass, inertia);
        body.Body().setMassProps(mass, inertia);
        body.Body().updateInertiaTensor();
        body.ApplyGravity(ToBt(_gravity));
        body.Body().activate(true);
    }
}

float PhysicsWorld::Mass(ObjectId id) const { return Object(id).Mass(); }

void PhysicsWorld::SetUseGravity(ObjectId id, bool useGravity) {
    PhysicsBody& body = Object(id);
    body.SetUseGravity(useGravity);
    body.ApplyGravity(ToBt(_gravity));
}

void PhysicsWorld::SetDamping(ObjectId id, float linear, float angular) { Object(id).SetDamping(linear, angular); }

void PhysicsWorld::SetMaterial(ObjectId id, float friction, float restitution) {
    btRigidBody& rb = Object(id).Body();
    rb.setFriction(friction);
    rb.setRestitution(restitution);
}

void PhysicsWorld::SetContinuous(ObjectId id, bool continuous) {
    PhysicsBody& body = Object(id);
    body.SetContinuous(continuous);
    body.ApplyContinuous();
}

void PhysicsWorld::SetSleepThresholds(ObjectId id, float linear, float angular) {
    Object(id).Body().setSleepingThresholds(linear, angular);
}

void PhysicsWorld::WakeUp(ObjectId id) {
    PhysicsBody& body = Object(id);
    if (body.IsDynamic() && body.InWorld()) {
        body.Body().activate(true);
    }
}

bool PhysicsWorld::IsSleeping(ObjectId id) const {
    const PhysicsBody& body = Object(id);
    return body.IsDynamic() && body.Body().getActivationState() == ISLAND_SLEEPING;
}

// --- World

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    _gravity = gravity;
    _bullet->world->setGravity(ToBt(gravity));
    for (auto& [id, body] : _objects) {
        body->ApplyGravity(ToBt(gravity));
    }
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (_layers.Collide(a, b) == collide) {
        return;
    }
    _layers.Set(a, b, collide);
    // Group and mask are read when a body enters the broadphase: re-insert every body of the two
    // layers, in id order so two worlds given the same calls stay identical.
    std::vector<PhysicsBody*> affected;
    for (auto& [id, body] : _objects) {
        if (body->InWorld() && (body->Layer() == a || body->Layer() == b)) {
            affected.push_back(body.get());
        }
    }
    std::sort(affected.begin(), affected.end(), [](PhysicsBody* l, PhysicsBody* r) { return l->Id() < r->Id(); });
    for (PhysicsBody* body : affected) {
        Reinsert(*body, false);
    }
}

// --- Step and events

void PhysicsWorld::Step(float dt) {
    if (!(dt > 0.0f) || !std::isfinite(dt)) {
        Log::Error("physics: step of " + std::to_string(dt) + " s ignored");
        // Nothing happened: the last step's events must not be dispatched a second time.
        _events.clear();
        _moved.clear();
        return;
    }
    if (dt != _dampingDt) {
        _dampingDt = dt;
        for (auto& [id, body] : _objects) {
            body->ApplyDamping(dt);
        }
    }
    ++_stepCount;
    _bullet->world->BeginStep(_stepCount);
    _bullet->world->stepSimulation(dt, 0);
    _bullet->world->CollectAwake();
    // Bullet's narrow phase ran on the poses the step started from. Run it again on the poses
    // the step ended with, so a contact is reported in the step it happens (and with the speed
    // it hit with), and a trigger's enter and exit follow the geometry exactly. The next step's
    // own pass then finds its manifolds already up to date. Only pairs with a side that moved
    // need it: the others' poses are the ones the step's own pass saw.
    _bullet->world->RefreshMovedPairs();
    _bullet->world->SleepStillKinematics();
    _bullet->world->CollectPredictive();

    _tracker->Update(_detector->Find(*_tracker, _triggerSweep), *_detector, _events, _eventBodies);
    SleepWokenTriggers();

    for (std::size_t i = 0; i < _events.size(); ++i) {
        ContactEvent& e = _events[i];
        const auto [a, b] = _eventBodies[i];
        e.relativeVelocity =
            StepVelocity(b != nullptr ? *b : Object(e.b)) - StepVelocity(a != nullptr ? *a : Object(e.a));
    }

    _moved.clear();
    for (const btRigidBody* awake : _bullet->world->Awake()) {
        const PhysicsBody* body = PhysicsBody::From(awake);
        if (body != nullptr && body->IsDynamic()) {
            _moved.push_back({body->Id(), body->PoseFromCenter(awake->getWorldTransform())});
        }
    }
}

void PhysicsWorld::KeepRoomForObjects(std::size_t count) {
    _moved.reserve(count);
    _bullet->world->KeepRoomForBodies(count);
}

glm::vec3 PhysicsWorld::StepVelocity(const PhysicsBody& body) const {
    if (body.IsDynamic()) {
        // Not recorded: the body slept when the solver started, so it carried nothing in (a
        // sleeping body's velocity is zero), even if a hit woke it during the step.
        return body.HasPresolveVelocity(_stepCount) ? ToGlm(body.PresolveVelocity()) : glm::vec3(0.0f);
    }
    return ToGlm(body.Body().getLinearVelocity());
}

std::optional<RayHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                            std::uint32_t layerMask, bool hitTriggers) const {
    const float length2 = direction.x * direction.x + direction.y * direction.y + direction.z * direction.z;
    if (!(length2 > 1e-12f) || !std::isfinite(length2) || !(maxDistance > 0.0f) || layerMask == 0) {
        return std::nullopt;
    }
    const glm::vec3 dir = direction / std::sqrt(length2);
    const float length = std::min(maxDistance, RAY_MAX_LENGTH);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * length);
    LayerRayCallback callback(from, to, layerMask, hitTriggers);
    _bullet->world->rayTest(from, to, callback);
    if (!callback.hasHit()) {
        return std::nullopt;
    }
    const PhysicsBody* body = PhysicsBody::From(callback.m_collisionObject);
    if (body == nullptr) {
        return std::nullopt;
    }
    RayHit hit;
    hit.id = body->Id();
    hit.point = ToGlm(callback.m_hitPointWorld);
    hit.normal = ToGlm(callback.m_hitNormalWorld.normalized());
    hit.distance = callback.m_closestHitFraction * length;
    return hit;
}

// --- Joints

JointId PhysicsWorld::AddConeTwist(ObjectId a, ObjectId b, const JointFrame& frameA, const JointFrame& frameB,
                                   float swingSpan1, float swingSpan2, float twistSpan) {
    if (a == b) {
        throw std::invalid_argument("physics: a joint needs two different objects");
    }
    PhysicsBody& x = Object(a);
    PhysicsBody& y = Object(b);
    auto joint = std::make_unique<PhysicsJoint>();
    joint->a = a;
    joint->b = b;
    auto constraint = std::make_unique<btConeTwistConstraint>(
        x.Body(), y.Body(), x.PoseFrameToCenter(ToBt(frameA.position, frameA.rotation)),
        y.PoseFrameToCenter(ToBt(frameB.position, frameB.rotation)));
    constraint->setLimit(swingSpan1, swingSpan2, twistSpan);
    joint->constraint = std::move(constraint);
    return AddJoint(std::move(joint));
}

JointId PhysicsWorld::AddHinge(ObjectId a, ObjectId b, const JointFrame& frameA, const JointFrame& frameB,
                               float lowLimit, float highLimit) {
    if (a == b) {
        throw std::invalid_argument("physics: a joint needs two different objects");
    }
    PhysicsBody& x = Object(a);
    PhysicsBody& y = Object(b);
    auto joint = std::make_unique<PhysicsJoint>();
    joint->a = a;
    joint->b = b;
    auto constraint = std::make_unique<btHingeConstraint>(x.Body(), y.Body(),
                                                          x.PoseFrameToCenter(ToBt(frameA.position, frameA.rotation)),
                                                          y.PoseFrameToCenter(ToBt(frameB.position, frameB.rotation)));
    constraint->setLimit(lowLimit, highLimit);
    joint->constraint = std::move(constraint);
    return AddJoint(std::move(joint));
}

JointId PhysicsWorld::AddJoint(std::unique_ptr<PhysicsJoint> joint) {
    const JointId id = _nextJoint++;
    joint->id = id;
    PhysicsJoint& ref = *joint;
    _joints.emplace(id, std::move(joint));
    Object(ref.a).Joints().push_back(id);
    Object(ref.b).Joints().push_back(id);
    LinkJoint(ref);
    return id;
}

void PhysicsWorld::LinkJoint(PhysicsJoint& joint) {
    if (joint.inWorld || !Object(joint.a).InWorld() || !Object(joint.b).InWorld()) {
        return;
    }
    _bullet->world->addConstraint(joint.constraint.get(), true);
    joint.inWorld = true;
}

void PhysicsWorld::UnlinkJoint(PhysicsJoint& joint) {
    if (!joint.inWorld) {
        return;
    }
    _bullet->world->removeConstraint(joint.constraint.get());
    joint.inWorld = false;
}

bool PhysicsWorld::RemoveJoint(JointId id) {
    auto it = _joints.find(id);
    if (it == _joints.end()) {
        return false;
    }
    PhysicsJoint& joint = *it->second;
    UnlinkJoint(joint);
    for (ObjectId side : {joint.a, joint.b}) {
        auto& list = Object(side).Joints();
        list.erase(std::remove(list.begin(), list.end(), id), list.end());
    }
    // Wake both sides: a body held up only by the joint must fall now.
    for (ObjectId side : {joint.a, joint.b}) {
        PhysicsBody& body = Object(side);
        if (body.IsDynamic() && body.InWorld()) {
            body.Body().activate(true);
        }
    }
    _joints.erase(it);
    return true;
}

} // namespace engine
