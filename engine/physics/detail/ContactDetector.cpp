#include "engine/physics/detail/ContactDetector.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/DynamicsWorld.h"
#include "engine/physics/detail/PhysicsBody.h"

namespace engine {

namespace {

// Whether a sphere moving from `from` to `to` comes within `reach` of a box (as Bullet sees it:
// the box shrunk by its margin, rounded by the margin). The distance from the moving centre to
// a convex box is convex along the path, so a golden-section search finds its minimum.
bool SphereSweepTouchesBox(const btVector3& from, const btVector3& to, float radius, const btCollisionObject& boxObject,
                           float reach) {
    const auto& box = static_cast<const btBoxShape&>(*boxObject.getCollisionShape());
    const btVector3 half = box.getHalfExtentsWithoutMargin();
    const btTransform& t = boxObject.getWorldTransform();
    const btVector3 a = t.invXform(from);
    const btVector3 b = t.invXform(to);
    const auto distance = [&](float s) {
        const btVector3 p = a + (b - a) * s;
        const btVector3 outside(std::max(std::abs(p.x()) - half.x(), 0.0f), std::max(std::abs(p.y()) - half.y(), 0.0f),
                                std::max(std::abs(p.z()) - half.z(), 0.0f));
        return outside.length();
    };
    const float limit = radius + box.getMargin() + reach;
    constexpr float GOLDEN = 0.618034f;
    float lo = 0.0f;
    float hi = 1.0f;
    float m1 = hi - GOLDEN * (hi - lo);
    float m2 = lo + GOLDEN * (hi - lo);
    float f1 = distance(m1);
    float f2 = distance(m2);
    for (int i = 0; i < 40 && f1 > limit && f2 > limit; ++i) {
        if (f1 < f2) {
            hi = m2;
            m2 = m1;
            f2 = f1;
            m1 = hi - GOLDEN * (hi - lo);
            f1 = distance(m1);
        } else {
            lo = m1;
            m1 = m2;
            f1 = f2;
            m2 = lo + GOLDEN * (hi - lo);
            f2 = distance(m2);
        }
    }
    return std::min({f1, f2, distance(0.0f), distance(1.0f)}) <= limit;
}

// Every trigger the moving body's shape passes on its way from the last pose to this one.
// Bullet's convex cast (GJK) misses a few crossings of long thin boxes (3 in 300 for a 92-unit
// trigger), so against box triggers balls and capsules are swept here, in the broadphase
// filter, as spheres: a ball exactly, a capsule as spheres spaced at most a radius apart along
// its axis. A ball stops there; a capsule that found nothing still goes on to Bullet's cast,
// which covers the slivers between its spheres. Other shapes use Bullet's cast alone.
class TriggerSweepCallback : public btCollisionWorld::ConvexResultCallback {
public:
    using Path = std::pair<btVector3, btVector3>;
    // hits and paths are the caller's lists (cleared here), reused from sweep to sweep.
    TriggerSweepCallback(PhysicsBody& mover, const btTransform& from, const btTransform& to,
                         std::vector<const PhysicsBody*>& hitList, std::vector<Path>& paths)
        : hits(hitList), _mover(mover), _paths(paths) {
        hits.clear();
        _paths.clear();
        const btBroadphaseProxy* proxy = mover.Body().getBroadphaseHandle();
        m_collisionFilterGroup = proxy->m_collisionFilterGroup;
        m_collisionFilterMask = proxy->m_collisionFilterMask;
        const btConvexShape& shape = mover.Shape();
        if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
            _radius = static_cast<const btSphereShape&>(shape).getRadius();
            _paths.push_back({from.getOrigin(), to.getOrigin()});
            _exact = true;
        } else if (shape.getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            _radius = capsule.getRadius();
            const float half = capsule.getHalfHeight();
            const int samples = std::max(2, int(std::ceil(2.0f * half / _radius)) + 1);
            for (int i = 0; i < samples; ++i) {
                btVector3 offset(0, 0, 0);
                offset[capsule.getUpAxis()] = -half + 2.0f * half * float(i) / float(samples - 1);
                _paths.push_back({from * offset, to * offset});
            }
        }
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (other == &_mover.Body() || other->hasContactResponse()) {
            return false;
        }
        if (!ConvexResultCallback::needsCollision(proxy)) {
            return false;
        }
        const PhysicsBody* body = PhysicsBody::From(other);
        if (body == nullptr || !PhysicsBody::PairWanted(_mover, *body) || !_mover.Body().checkCollideWith(other)) {
            return false;
        }
        if (!_paths.empty() && other->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            for (const auto& [start, end] : _paths) {
                if (SphereSweepTouchesBox(start, end, _radius, *other, PhysicsWorld::TOUCH_EPSILON)) {
                    hits.push_back(body);
                    return false;
                }
            }
            return !_exact;
        }
        return true;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool) override {
        if (const PhysicsBody* body = PhysicsBody::From(result.m_hitCollisionObject)) {
            hits.push_back(body);
        }
        // Keep the closest fraction at 1 so every trigger on the path is reported, not just the
        // first.
        return m_closestHitFraction;
    }

    // Filled from the const filter as well as from results.
    std::vector<const PhysicsBody*>& hits;

private:
    PhysicsBody& _mover;
    std::vector<Path>& _paths; // sphere centres, last pose to this one
    float _radius = 0.0f;
    bool _exact = false;
};

// A collision keeps reporting stay while some moving side is awake; a trigger always does.
bool SendsStay(const PhysicsBody& x, const PhysicsBody& y, bool trigger) {
    if (trigger) {
        return true;
    }
    const bool xAwake = x.Motion() != MotionKind::Static && x.Body().isActive();
    const bool yAwake = y.Motion() != MotionKind::Static && y.Body().isActive();
    return xAwake || yAwake;
}

struct ClosestDistance : public btCollisionWorld::ContactResultCallback {
    btScalar distance = BT_LARGE_FLOAT;

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        distance = std::min(distance, point.getDistance());
        return 0;
    }
};

} // namespace

ContactDetector::ContactDetector(DynamicsWorld& world, btCollisionDispatcher& dispatcher, const LayerMatrix& layers,
                                 const Bodies& bodies)
    : _world(world), _dispatcher(dispatcher), _layers(layers), _bodies(bodies) {
    _found.reserve(ContactTracker::WORKING_ROOM);
    // A sweep's hits and paths (a capsule sweeps a path for each of its samples) are kept too.
    _sweepHits.reserve(ContactTracker::WORKING_ROOM);
    _sweepPaths.reserve(SWEEP_PATH_ROOM);
}

const PhysicsBody& ContactDetector::Body(ObjectId id) const {
    auto it = _bodies.find(id);
    if (it == _bodies.end()) {
        throw std::out_of_range("physics: no object " + std::to_string(id));
    }
    return *it->second;
}

std::vector<TouchingPair>& ContactDetector::Find(const ContactTracker& tracker, bool sweepTriggers) {
    _found.clear();
    CollectTouching(_found);
    SweepTriggers(tracker, sweepTriggers, _found);
    return _found;
}

void ContactDetector::CollectTouching(std::vector<TouchingPair>& touching) const {
    const int count = _dispatcher.getNumManifolds();
    touching.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = _dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0 || _world.IsPredictive(m)) {
            continue;
        }
        if (!m->getBody0()->isActive() && !m->getBody1()->isActive()) {
            // Bullet left this manifold as it was; what touched last step is carried over below.
            continue;
        }
        int deepest = 0;
        for (int p = 1; p < points; ++p) {
            if (m->getContactPoint(p).getDistance() < m->getContactPoint(deepest).getDistance()) {
                deepest = p;
            }
        }
        const btManifoldPoint& pt = m->getContactPoint(deepest);
        if (pt.getDistance() > PhysicsWorld::TOUCH_EPSILON) {
            continue;
        }
        PhysicsBody* x = PhysicsBody::From(m->getBody0());
        PhysicsBody* y = PhysicsBody::From(m->getBody1());
        if (x == nullptr || y == nullptr || !PhysicsBody::PairWanted(*x, *y) ||
            !_layers.Collide(x->Layer(), y->Layer()) || !x->Body().checkCollideWith(&y->Body())) {
            // The last test drops a manifold left over from before a joint linked the two.
            continue;
        }
        TouchingPair pair;
        pair.trigger = x->IsTrigger() || y->IsTrigger();
        pair.distance = pt.getDistance();
        if (pair.trigger) {
            // Nothing pushes a trigger pair apart, so a point kept from the side the ball came in
            // by only looks deeper as the ball moves on: the manifold never misses a touch but
            // may claim one that ended. Confirm with a fresh narrow-phase test of the two.
            ClosestDistance fresh;
            _world.contactPairTest(&x->Body(), &y->Body(), fresh);
            if (fresh.distance > PhysicsWorld::TOUCH_EPSILON) {
                continue;
            }
            pair.distance = fresh.distance;
        }
        pair.sendStay = SendsStay(*x, *y, pair.trigger);
        pair.point = ToGlm((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
        // Bullet's normal points from body1 to body0.
        const glm::vec3 normal = ToGlm(pt.m_normalWorldOnB);
        if (x->Id() < y->Id()) {
            pair.a = x->Id();
            pair.b = y->Id();
            pair.normal = normal;
            pair.bodyA = x;
            pair.bodyB = y;
        } else {
            pair.a = y->Id();
            pair.b = x->Id();
            pair.normal = -normal;
            pair.bodyA = y;
            pair.bodyB = x;
        }
        touching.push_back(pair);
    }
}

bool ContactDetector::Keep(TouchingPair& pair) const {
    const PhysicsBody& x = pair.bodyA != nullptr ? *pair.bodyA : Body(pair.a);
    const PhysicsBody& y = pair.bodyB != nullptr ? *pair.bodyB : Body(pair.b);
    if (x.Body().isActive() || y.Body().isActive()) {
        return false; // looked at in this step and not found touching
    }
    const bool trigger = x.IsTrigger() || y.IsTrigger();
    if (trigger != pair.trigger || !PhysicsBody::PairWanted(x, y) || !_layers.Collide(x.Layer(), y.Layer())) {
        return false;
    }
    // Nothing moved: what touched last step still touches. Both sides asleep, only a trigger
    // pair keeps reporting stay.
    pair.sendStay = trigger;
    pair.bodyA = &x;
    pair.bodyB = &y;
    return true;
}

void ContactDetector::SweepTriggers(const ContactTracker& tracker, bool sweep,
                                    std::vector<TouchingPair>& touching) const {
    for (btRigidBody* awake : _world.Awake()) {
        PhysicsBody* body = PhysicsBody::From(awake);
        if (body == nullptr || body->IsTrigger()) {
            continue;
        }
        if (!awake->isActive()) {
            // Asleep (a still kinematic body put to sleep after the step): still where its last
            // pose was recorded (a move by code records a new one).
            continue;
        }
        const btTransform now = body->Body().getWorldTransform();
        const btTransform from = body->LastCenter();
        body->SetLastCenter(now);
        if (!sweep || !body->Body().isActive()) {
            continue;
        }
        // Two poses closer than the body's half-thickness cannot straddle anything unseen.
        const float r = body->InnerRadius();
        if ((now.getOrigin() - from.getOrigin()).length2() <= r * r) {
            continue;
        }
        TriggerSweepCallback crossed(*body, from, now, _sweepHits, _sweepPaths);
        _world.convexSweepTest(&body->Shape(), from, now, crossed);
        std::sort(crossed.hits.begin(), crossed.hits.end());
        crossed.hits.erase(std::unique(crossed.hits.begin(), crossed.hits.end()), crossed.hits.end());
        for (const PhysicsBody* other : crossed.hits) {
            const bool first = other->Id() < body->Id();
            const ObjectId a = first ? other->Id() : body->Id();
            const ObjectId b = first ? body->Id() : other->Id();
            // Only crossings that neither pose saw: touching now is already counted, touching
            // last step ends with an ordinary exit.
            if (tracker.IsTouching(a, b)) {
                continue;
            }
            const bool seen = std::any_of(touching.begin(), touching.end(),
                                          [a, b](const TouchingPair& p) { return p.a == a && p.b == b; });
            if (seen) {
                continue;
            }
            TouchingPair pair;
            pair.a = a;
            pair.b = b;
            pair.trigger = true;
            pair.bodyA = first ? other : body;
            pair.bodyB = first ? body : other;
            touching.push_back(pair);
        }
    }
}

} // namespace engine
