/*
 * Works out how soon each chaser catches a player who never taps. The constructor takes the
 * player's detector sphere and body capsule from the player template, as offsets from its feet;
 * Measure then replays the jumps along a chain of placed platforms with them. ChasersOf gathers
 * each platform's chasers in template space, and Measure moves them by the platform's shift, holds
 * them in a sleeping list and drops each from it when the detectors first meet.
 */
#include "game/tools/ChaseClock.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/combat/EnemyDetector.h"
#include "game/combat/Player.h"
#include "game/foundation/helpers/ContactEventBinding.h"

namespace hoophop {

namespace {

constexpr float FRAME = 1.0f / 60.0f;
// The walk is followed in steps this long, units: far below a frame's walk at any chase speed
// a player could follow.
constexpr float WALK_STEP = 0.01f;

// The largest scale axis counts, taken without its sign, so a mirrored object keeps a positive
// radius: 0.5 under a scale of (1, -3, 2) gives 1.5.
float Scaled(const engine::SceneObject& o, float radius) {
    glm::vec3 s = glm::abs(o.GetTransform().LossyScale());
    return radius * std::max({s.x, s.y, s.z});
}

// `len` is the squared length, so `t` is a fraction along the segment, held to its ends: from
// (0,0,0) to (0,2,0), the point (1,3,0) gives 6 / 4 = 1.5, clamped to 1. A segment of no length is
// measured as the point `a`.
float DistanceToSegment(glm::vec3 p, glm::vec3 a, glm::vec3 b) {
    glm::vec3 ab = b - a;
    float len = glm::dot(ab, ab);
    float t = len > 0 ? std::clamp(glm::dot(p - a, ab) / len, 0.0f, 1.0f) : 0.0f;
    return glm::distance(p, a + ab * t);
}

glm::vec3 Landing(const ChaseClock::Placed& p) {
    const auto& points = p.platform->Waypoints();
    return (points.empty() ? p.platform->StartPlatform().Position() : points[0]->GetTransform().Position()) + p.shift;
}

// A chaser's parts, in the template's space (before the platform is moved).
struct Parts {
    const Enemy* enemy = nullptr;
    glm::vec3 mover{0.0f};
    glm::vec3 detector{0.0f};
    float detectorRadius = 0.0f;
    glm::vec3 reach{0.0f}; // the reach trigger from the mover
    float reachRadius = 0.0f;
};

std::vector<Parts> ChasersOf(const Platform& platform) {
    std::vector<Parts> chasers;
    for (const Enemy* e : platform.Object().GetComponentsInChildren<Enemy>(true)) {
        if (!e->Follows()) continue;
        Parts parts;
        parts.enemy = e;
        parts.mover = e->MovingRoot().GetTransform().Position();
        for (const EnemyDetector* d : e->Object().GetComponentsInChildren<EnemyDetector>(true)) {
            auto* sphere = d->Object().GetComponent<engine::SphereCollider>();
            if (d->Woken() != e || !sphere) continue;
            parts.detector = d->GetTransform().TransformPoint(sphere->Center());
            parts.detectorRadius = Scaled(d->Object(), sphere->Radius());
        }
        // Only an armed reach ends the level; a chaser without one is no clock.
        bool armed = false;
        for (const ContactEventBinding* b : e->Object().GetComponentsInChildren<ContactEventBinding>(true)) {
            auto* sphere = b->Object().GetComponent<engine::SphereCollider>();
            if (!b->Armed() || !sphere) continue;
            armed = true;
            // Kept relative to the mover, so Measure carries the trigger along with the walk by
            // moving the start point alone.
            parts.reach = b->GetTransform().TransformPoint(sphere->Center()) - parts.mover;
            parts.reachRadius = Scaled(b->Object(), sphere->Radius());
        }
        // A detector radius still at zero means no sphere wakes this chaser, so it could never
        // start.
        if (armed && parts.detectorRadius > 0.0f) chasers.push_back(parts);
    }
    return chasers;
}

} // namespace

ChaseClock::ChaseClock(const GameplayData& tuning) : _tuning(tuning) {
    const engine::SceneObject& body = tuning.PlayerTemplate();
    glm::vec3 feet = body.GetTransform().Position();
    if (const Player* player = body.GetComponent<Player>())
        if (TriggerColliderActions* detector = player->EnemiesDetector())
            if (auto* sphere = detector->Object().GetComponent<engine::SphereCollider>()) {
                _detectorOffset = detector->GetTransform().TransformPoint(sphere->Center()) - feet;
                _detectorRadius = Scaled(detector->Object(), sphere->Radius());
            }
    if (auto* capsule = body.GetComponent<engine::CapsuleCollider>()) {
        _bodyRadius = Scaled(body, capsule->Radius());
        // Half the axis between the capsule's round ends: height 2 and radius 0.5 give 0.5 either
        // side of the centre. A capsule no taller than its diameter becomes a point, which
        // DistanceToSegment accepts.
        float half = std::max(0.0f, capsule->Height() * 0.5f - capsule->Radius());
        glm::vec3 centre = body.GetTransform().TransformPoint(capsule->Center()) - feet;
        _bodyLow = centre - glm::vec3(0, half, 0);
        _bodyHigh = centre + glm::vec3(0, half, 0);
    }
}

std::vector<ChaseClock::Chaser> ChaseClock::Measure(const std::vector<Placed>& chain) const {
    std::vector<Chaser> out;
    if (chain.size() < 2 || _detectorRadius <= 0.0f) return out;
    const float wait = std::trunc(_tuning.WaitTimeToStartChasing()); // only whole seconds count
    const float speed = _tuning.SpeedChasing();
    // Held above zero because it divides the frame step below; at 0.5 the state grows by 1/30 a
    // frame.
    const float jumpTime = std::max(_tuning.JumpingSpeed(), 1e-3f);

    struct Sleeping {
        Parts parts;
        size_t home;
    };
    std::vector<Sleeping> sleeping;
    for (size_t k = 0; k < chain.size(); ++k)
        for (Parts& p : ChasersOf(*chain[k].platform)) {
            p.mover += chain[k].shift;
            p.detector += chain[k].shift;
            sleeping.push_back({p, k});
        }

    // The player stops on every platform but the last, whose landing ends the level.
    for (size_t k = 1; k + 1 < chain.size() && !sleeping.empty(); ++k) {
        glm::vec3 from = Landing(chain[k - 1]), to = Landing(chain[k]);
        // The jump frame by frame as the player takes it; the last sample stands on the landing.
        std::vector<glm::vec3> path{from};
        for (float state = 0.0f;;) {
            state += FRAME / jumpTime;
            float h = _tuning.AnimationBeetweenPlarfromsCurve().Evaluate(state) * _tuning.JumpYMax();
            glm::vec3 p = from + state * (to - from) + glm::vec3(0, h, 0);
            // Breaking before the push leaves the landing to be added once, after the loop, so
            // sample i stands for i frames after the take-off.
            if (glm::distance(p, to) <= Player::JUMP_LANDING_DISTANCE || state >= 1.0f) break;
            path.push_back(p);
        }
        path.push_back(to);
        for (auto it = sleeping.begin(); it != sleeping.end();) {
            const Parts& c = it->parts;
            size_t frame = 0;
            while (frame < path.size() &&
                   glm::distance(path[frame] + _detectorOffset, c.detector) >= _detectorRadius + c.detectorRadius)
                ++frame;
            if (frame == path.size()) {
                ++it;
                continue;
            }
            // Sample 0 is the take-off point, so a contact found there means the chaser woke
            // before the jump began.
            Chaser chaser{c.enemy, it->home, k, frame == 0, 0.0f};
            // Seconds before the landing when it woke (the landing frame is the last sample).
            float woke = -static_cast<float>(path.size() - 1 - frame) * FRAME;
            // The walk toward the player on the landing, on the player's ground.
            glm::vec3 start = c.mover;
            start.y = to.y;
            glm::vec2 across(to.x - start.x, to.z - start.z);
            float distance = glm::length(across);
            glm::vec3 direction = distance > 0 ? glm::vec3(across.x, 0, across.y) / distance : glm::vec3(0);
            // The chaser halts at the stop distance. The loop below still tries d = 0, so one that
            // starts inside that distance can reach the player without a step.
            float room = distance - _tuning.ChaseStopDistance();
            float touch = _bodyRadius + c.reachRadius;
            float walked = -1.0f;
            for (float d = 0.0f; d <= std::max(room, 0.0f); d += WALK_STEP)
                if (DistanceToSegment(start + c.reach + direction * d, to + _bodyLow, to + _bodyHigh) < touch) {
                    walked = d;
                    break;
                }
            // A walk that ends without contact leaves `walked` at -1. Otherwise waking 30 frames
            // before the landing (-0.5), waiting 1 and walking 3 at speed 2 gives 2.0 s; a contact
            // before the landing counts as 0.
            if (walked < 0.0f || speed <= 0.0f) chaser.seconds = INFINITY;
            else chaser.seconds = std::max(0.0f, woke + wait + walked / speed);
            out.push_back(chaser);
            // `c` refers into this entry, so the erase comes after its last use. It also means a
            // chaser is clocked once, at its first waking.
            it = sleeping.erase(it);
        }
    }
    return out;
}

} // namespace hoophop
