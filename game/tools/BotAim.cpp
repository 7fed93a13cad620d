#include "game/tools/BotAim.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/SceneCamera.h"
#include "game/combat/LoseHoop.h"
#include "game/foundation/constants/Layers.h"
#include "game/level/DataManager.h"
#include "game/level/LaunchData.h"

namespace hoophop {

namespace {
// Where on an enemy the bot aims: its chest, above the moving root on the ground.
constexpr float CHEST_HEIGHT = 1.35f;

const WeaponsData& Weapons() { return DataManager::Instance().GameData().WeaponsData(); }

std::optional<glm::vec2> OnScreen(glm::vec3 world, glm::vec2 screen) {
    auto* camera = engine::SceneCamera::Main();
    if (!camera) return std::nullopt;
    glm::vec3 s = camera->WorldToScreenPoint(world);
    if (s.z <= 0 || s.x < 0 || s.y < 0 || s.x > screen.x || s.y > screen.y) return std::nullopt;
    return glm::vec2(s);
}

// What the tap's ray meets on the Hoops layer, as the player's throw will see it.
engine::SceneObject* HoopUnder(glm::vec2 at) {
    auto* camera = engine::SceneCamera::Main();
    if (!camera) return nullptr;
    engine::Ray ray = camera->ScreenPointToRay(at);
    auto hit =
        engine::Physics::Raycast(ray.origin, ray.direction, Weapons().MAXDistanceToShoot(), 1u << Layers::HOOPS_INT);
    return hit && hit->collider ? &hit->collider->Object() : nullptr;
}

float DistanceToSegment(glm::vec3 p, glm::vec3 a, glm::vec3 b) {
    glm::vec3 ab = b - a;
    float len = glm::dot(ab, ab);
    float t = len > 0 ? std::clamp(glm::dot(p - a, ab) / len, 0.0f, 1.0f) : 0.0f;
    return glm::distance(p, a + ab * t);
}

// How far the arc of a throw at the hoop passes from a point.
float DistanceToArc(glm::vec3 p, glm::vec3 from, const WinHoop& hoop) {
    float g = Weapons().GravityShootHoop();
    LaunchData launch = LaunchData::Calculate(from, hoop.Position(), hoop.MAXYHight(), g);
    if (!launch.IsFinite()) return DistanceToSegment(p, from, hoop.Position());
    float best = INFINITY;
    glm::vec3 prev = from;
    for (int i = 1; i <= 24; ++i) {
        float t = launch.TimeToTarget * static_cast<float>(i) / 24.0f;
        glm::vec3 at = from + launch.InitialVelocity * t + glm::vec3(0, 0.5f * g * t * t, 0);
        best = std::min(best, DistanceToSegment(p, prev, at));
        prev = at;
    }
    return best;
}

} // namespace

void BotAim::StartLevel(engine::SceneObject& levelRoot) {
    _root = &levelRoot;
    _tally = {};
    _targets.clear();
    for (Enemy* e : levelRoot.GetComponentsInChildren<Enemy>()) {
        Target& t = _targets.emplace_back();
        t.enemy = e;
        t.hits = e->HitsOnHead() + e->HitsOnBody();
        // Room for a burst of taps in flight, so recording one in play allocates nothing.
        t.pending.reserve(PENDING_ROOM);
    }
    _tally.enemies = static_cast<int>(_targets.size());
    _tally.decoys = static_cast<int>(levelRoot.GetComponentsInChildren<LoseHoop>().size());
}

void BotAim::Track(double now) {
    for (Target& t : _targets) {
        if (t.down) continue;
        Enemy* e = t.enemy.Get();
        int hits = e ? e->HitsOnHead() + e->HitsOnBody() : t.hits;
        // Each new hit answers the oldest tap still in flight.
        for (int gained = hits - t.hits; gained > 0 && !t.pending.empty(); --gained) {
            t.pending.erase(t.pending.begin());
            ++_tally.enemyHits;
        }
        t.hits = hits;
        while (!t.pending.empty() && now - t.pending.front() > HIT_WINDOW) t.pending.erase(t.pending.begin());
        if (!e || e->Dead()) { // knocked down, or fallen off and removed
            t.down = true;
            ++_tally.enemiesDown;
            if (t.taps == 0) ++_tally.downUntapped;
            _tally.mostTapsToDown = std::max(_tally.mostTapsToDown, t.taps);
        }
    }
}

bool BotAim::Threatened(const Player& player) const {
    glm::vec3 me = player.GetTransform().Position();
    for (const Target& t : _targets) {
        const Enemy* e = t.enemy.Get();
        if (t.down || !e || e->Dead() || !e->Hunting() || !e->Mover()) continue;
        glm::vec3 at = e->Mover()->GetTransform().Position();
        if (glm::distance(glm::vec2(at.x, at.z), glm::vec2(me.x, me.z)) < GUARD_RANGE && std::abs(at.y - me.y) < 2.0f)
            return true;
    }
    return false;
}

std::optional<glm::vec2> BotAim::EnemyTap(Player& player, WinHoop* hoop, glm::vec2 screen, double now) {
    glm::vec3 me = player.GetTransform().Position();
    glm::vec3 hand = player.ShootInitialPos() ? player.ShootInitialPos()->GetTransform().Position() : me;
    Target* best = nullptr;
    glm::vec2 bestAt{0.0f};
    float bestDistance = GUARD_RANGE;
    for (Target& t : _targets) {
        Enemy* e = t.enemy.Get();
        if (t.down || !e || e->Dead() || !e->Mover()) continue;
        glm::vec3 chest = e->Mover()->GetTransform().Position() + glm::vec3(0, CHEST_HEIGHT, 0);
        float distance = glm::distance(glm::vec2(chest.x, chest.z), glm::vec2(me.x, me.z));
        if (distance >= bestDistance) continue;
        bool inTheWay = hoop && DistanceToArc(chest, hand, *hoop) < IN_THE_WAY;
        if (!(e->Hunting() && distance < CHASER_RANGE) && !inTheWay) continue;
        auto at = OnScreen(chest, screen);
        // A tap whose ray meets an aim box throws at that hoop instead: not a throw at the enemy.
        if (!at || HoopUnder(*at)) continue;
        best = &t;
        bestAt = *at;
        bestDistance = distance;
    }
    if (!best) return std::nullopt;
    ++best->taps;
    ++_tally.enemyTaps;
    best->pending.push_back(now);
    return bestAt;
}

void BotAim::NoteTap(glm::vec2 at) {
    engine::SceneObject* under = HoopUnder(at);
    if (under && under->GetComponent<LoseHoop>()) ++_tally.decoyTaps;
}

std::optional<glm::vec2> BotAim::HoopTap(WinHoop& hoop, glm::vec2 screen) {
    engine::Transform& aim = hoop.GetTransform();
    glm::vec3 center(0.0f), size(0.0f);
    if (auto* box = hoop.Object().GetComponent<engine::BoxCollider>()) {
        center = box->Center();
        size = box->Size();
    }
    // The middle of the aim box, or a point beside it where the middle is covered.
    static constexpr glm::vec2 OFFSETS[] = {{0, 0}, {-0.3f, 0}, {0.3f, 0}, {0, 0.3f}, {0, -0.3f}};
    for (glm::vec2 o : OFFSETS) {
        auto at = OnScreen(aim.TransformPoint(center + glm::vec3(o.x * size.x, o.y * size.y, 0)), screen);
        if (!at) continue;
        engine::SceneObject* under = HoopUnder(*at);
        if (under == &hoop.Object()) return at;
        if (under && under->GetComponent<LoseHoop>()) continue; // never a decoy
    }
    return std::nullopt;
}

} // namespace hoophop
