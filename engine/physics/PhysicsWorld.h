#pragma once
// The physics world: rigid bodies, triggers, joints, ray casts and contact events on Bullet,
// keyed by numeric ids. It knows nothing of scene objects; the scene's collider and rigid-body
// components own an id each and read their events back after every Step.
//
// Stepping: Step(dt) runs exactly one Bullet step, then works out which pairs touch and stores
// this step's enter / stay / exit events, sorted by type and then by the pair's ids. Nothing is
// dispatched from inside Bullet.
//
// Pair rules (both sides' layers must collide in the matrix):
// - trigger events: at least one trigger and at least one non-static side (kinematic counts);
// - collision events: no trigger and at least one dynamic side;
// - "touching" is a narrow-phase contact at most TOUCH_EPSILON apart;
// - collision stay is not sent while every moving side of the pair sleeps;
// - a disabled or removed object's pairs end silently, with no exit.
//
// Unknown ids throw std::out_of_range (Remove and RemoveJoint just answer false); bad values
// (layer outside 0..31) throw too, content mistakes (zero sizes, mass <= 0) are logged and
// clamped.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

struct BulletWorld;
class ContactDetector;
class ContactTracker;
class PhysicsBody;
struct PhysicsJoint;

class PhysicsWorld {
public:
    // Contact points up to this far apart count as touching; Bullet keeps manifold points up to
    // 0.02 apart, so "a manifold exists" is not contact.
    static constexpr float TOUCH_EPSILON = 0.001f;
    // Rays of infinite length are cast this far.
    static constexpr float RAY_MAX_LENGTH = 10000.0f;
    // Every layer but 2 ("Ignore Raycast").
    static constexpr std::uint32_t DEFAULT_RAY_MASK = ~(1u << 2);
    static constexpr glm::vec3 DEFAULT_GRAVITY{0.0f, -9.81f, 0.0f};
    // Contact manifolds and pair algorithms are kept in pools of this many, made up front (and
    // written through, so resident) with the world. The busiest level keeps under 100 pairs;
    // past the pool Bullet takes the rest from the heap, so more contacts only cost allocations.
    static constexpr int CONTACT_POOL = 512;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // --- Objects
    ObjectId Add(const ObjectDesc& desc);
    // Ends the object's pairs silently, removes its joints, wakes bodies resting on it.
    bool Remove(ObjectId id);
    bool Contains(ObjectId id) const;
    std::size_t ObjectCount() const { return _objects.size(); }
    // A disabled object leaves the world (its joints too) and keeps its state for re-enabling.
    void SetEnabled(ObjectId id, bool enabled);
    bool IsEnabled(ObjectId id) const;
    void SetLayer(ObjectId id, int layer);
    int Layer(ObjectId id) const;
    void SetTrigger(ObjectId id, bool trigger);
    bool IsTrigger(ObjectId id) const;
    MotionKind Motion(ObjectId id) const;
    std::uint64_t UserTag(ObjectId id) const;

    // --- Pose. Kinematic bodies are moved through their motion state, so Bullet derives their
    // velocity for the next step; every other kind is teleported (velocity kept).
    void SetPose(ObjectId id, const glm::vec3& position, const glm::quat& rotation);
    Pose GetPose(ObjectId id) const;

    // --- Velocity and forces. Setters and forces only act on dynamic bodies and wake them.
    glm::vec3 LinearVelocity(ObjectId id) const;
    glm::vec3 AngularVelocity(ObjectId id) const;
    void SetLinearVelocity(ObjectId id, const glm::vec3& velocity);
    void SetAngularVelocity(ObjectId id, const glm::vec3& velocity);
    // Instant change of velocity that ignores mass.
    void AddVelocityChange(ObjectId id, const glm::vec3& deltaVelocity);
    // Applied during the next step, then cleared.
    void AddForce(ObjectId id, const glm::vec3& force);
    void AddImpulse(ObjectId id, const glm::vec3& impulse);
    // Kinematic -> dynamic keeps the velocity Bullet derived from the last pose change, so a
    // ragdoll driven by animation carries on with its motion when it goes limp.
    void SetKinematic(ObjectId id, bool kinematic);
    void SetMass(ObjectId id, float mass);
    float Mass(ObjectId id) const;
    void SetUseGravity(ObjectId id, bool useGravity);
    void SetDamping(ObjectId id, float linear, float angular);
    void SetMaterial(ObjectId id, float friction, float restitution);
    void SetContinuous(ObjectId id, bool continuous);
    void SetSleepThresholds(ObjectId id, float linear, float angular);
    void WakeUp(ObjectId id);
    // Only dynamic bodies sleep; kinematic ones never do.
    bool IsSleeping(ObjectId id) const;

    // --- World
    // Reaches every dynamic body, sleeping ones and later ones included; it does not wake them.
    void SetGravity(const glm::vec3& gravity);
    glm::vec3 Gravity() const { return _gravity; }
    // Takes effect on existing objects at once.
    void SetLayerCollision(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const { return _layers.Collide(a, b); }
    // Sweeps each fast non-trigger body from its last pose to its new one against triggers, so
    // a small fast ball cannot cross a thin trigger between two steps unseen. On by default.
    void SetTriggerSweep(bool enabled) { _triggerSweep = enabled; }
    bool TriggerSweep() const { return _triggerSweep; }
    void Step(float dt);
    // This step's events; valid until the next Step. Removing objects does not touch it.
    const std::vector<ContactEvent>& Events() const { return _events; }
    // The dynamic bodies awake in the last step, with their poses after it: every body the step
    // moved is among them (a sleeping one did not move). Valid until the next Step; removing
    // objects does not touch it.
    struct MovedBody {
        ObjectId id;
        Pose pose;
    };
    const std::vector<MovedBody>& Moved() const { return _moved; }
    // Room in the step's lists of bodies for this many objects, so that one added in play (a
    // ball thrown) grows none of them.
    void KeepRoomForObjects(std::size_t count);
    std::uint64_t StepCount() const { return _stepCount; }

    // Closest hit along the ray whose object's layer bit is in layerMask. The direction is
    // normalised; a zero direction, or a ray that starts inside a collider, does not hit it.
    std::optional<RayHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                  float maxDistance = std::numeric_limits<float>::infinity(),
                                  std::uint32_t layerMask = DEFAULT_RAY_MASK, bool hitTriggers = true) const;

    // --- Joints (ragdolls). Frames are in each object's pose frame; the linked bodies do not
    // collide with each other. Angles in radians.
    JointId AddConeTwist(ObjectId a, ObjectId b, const JointFrame& frameA, const JointFrame& frameB, float swingSpan1,
                         float swingSpan2, float twistSpan);
    JointId AddHinge(ObjectId a, ObjectId b, const JointFrame& frameA, const JointFrame& frameB, float lowLimit,
                     float highLimit);
    bool RemoveJoint(JointId id);
    std::size_t JointCount() const { return _joints.size(); }

    // --- For tests: a sphere's pair with a box or a sphere is not tested again at the start of
    // a step when the after-step pass already tested it on the same poses. Off, every pass tests
    // every pair; the simulation and its events are the same either way, which is what a test
    // turns it off to check.
    void SetSkipRepeatedTests(bool skip);
    std::uint64_t SkippedRepeatedTests() const;

private:
    PhysicsBody& Object(ObjectId id);
    const PhysicsBody& Object(ObjectId id) const;
    void AddToWorld(PhysicsBody& body);
    void RemoveFromWorld(PhysicsBody& body);
    // Re-inserts a body so the broadphase re-filters its pairs after a change of kind or layer.
    void Reinsert(PhysicsBody& body, bool reapplyMotion);
    void WakeTouching(ObjectId id);
    // A static trigger placed in the world (added, re-inserted or moved by code) is awake for the
    // next step, so that the step's own narrow phase tries it against the sleeping bodies where
    // it now stands; it goes back to sleep once the step's contacts are known.
    void WakeForOneStep(PhysicsBody& body);
    void SleepWokenTriggers();
    JointId AddJoint(std::unique_ptr<PhysicsJoint> joint);
    void LinkJoint(PhysicsJoint& joint);
    void UnlinkJoint(PhysicsJoint& joint);

    glm::vec3 StepVelocity(const PhysicsBody& body) const;

    // Declared first, so it goes last: the bodies and joints below leave its world first.
    std::unique_ptr<BulletWorld> _bullet;

    // Their entries come from the physics pool, as bodies and joints are made in play.
    static BlockPool& Memory();
    BlockPool::Map<ObjectId, std::unique_ptr<PhysicsBody>> _objects;
    BlockPool::Map<JointId, std::unique_ptr<PhysicsJoint>> _joints;
    ObjectId _nextObject = 1;
    JointId _nextJoint = 1;

    LayerMatrix _layers;
    std::unique_ptr<ContactTracker> _tracker;
    std::unique_ptr<ContactDetector> _detector;
    std::vector<ContactEvent> _events;
    std::vector<std::pair<const PhysicsBody*, const PhysicsBody*>> _eventBodies; // beside _events
    std::vector<MovedBody> _moved;
    std::vector<PhysicsBody*> _wokenTriggers; // static triggers awake for the next step
    glm::vec3 _gravity = DEFAULT_GRAVITY;
    bool _triggerSweep = true;
    float _dampingDt = 0.02f;
    std::uint64_t _stepCount = 0;
};

} // namespace engine
