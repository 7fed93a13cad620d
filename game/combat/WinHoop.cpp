#include "game/combat/WinHoop.h"

#include "engine/anim/TweenPlayer.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/time/Time.h"

namespace hoophop {

void WinHoop::VisitFields(engine::FieldVisitor& v) {
    v("_maxYHight", _maxYHight, {-engine::MAX_DISTANCE, engine::MAX_DISTANCE});
    v("_winPos", _winPos);
}

glm::vec3 WinHoop::Position() const { return _winPos->GetTransform().Position(); }

namespace {

// A carrier's tweens that move the win point: LocalPosition tweens of an object on its way up.
template <class F>
void ForEachCarrier(const engine::SceneObject& point, F&& visit) {
    for (const engine::SceneObject* o = &point; o; o = o->Parent()) {
        auto* player = o->GetComponent<engine::TweenPlayer>();
        if (!player || !player->IsPlaying()) continue;
        for (size_t i = 0; i < player->tweens.size(); ++i) {
            const engine::Tween& tween = player->tweens[i];
            const engine::SceneObject* moved = tween.target ? tween.target.Get() : o;
            if (tween.property != engine::TweenKind::LocalPosition || !moved) continue;
            bool carries = false;
            for (const engine::SceneObject* up = &point; up && !carries; up = up->Parent()) carries = up == moved;
            if (carries) visit(*player, i, *moved);
        }
    }
}

// How many times the arc is solved again against the carriage's path: a flight's time changes
// only with the height it meets the point at, so a few rounds settle it (one, on a level track).
constexpr int LEAD_ROUNDS = 4;

} // namespace

bool WinHoop::Moving() const {
    bool moving = false;
    ForEachCarrier(*_winPos, [&](const engine::TweenPlayer&, size_t, const engine::SceneObject&) { moving = true; });
    return moving;
}

glm::vec3 WinHoop::PositionAfter(float seconds) const {
    glm::vec3 at = Position();
    ForEachCarrier(*_winPos, [&](const engine::TweenPlayer& player, size_t i, const engine::SceneObject& moved) {
        // A carriage on unscaled time runs on while the world is slowed.
        float scale = engine::Time::TimeScale();
        float ahead = player.useUnscaledTime ? (scale > 0.0f ? seconds / scale : 0.0f) : seconds;
        float now = player.CurrentTime();
        glm::vec3 shift = glm::vec3(player.ValueAt(i, player.TimeAfter(ahead)) - player.ValueAt(i, now));
        if (moved.Parent()) shift = moved.Parent()->GetTransform().TransformDirection(shift);
        at += shift;
    });
    return at;
}

LaunchData WinHoop::LaunchFrom(glm::vec3 from, float gravity) const {
    LaunchData launch = LaunchData::Calculate(from, Position(), _maxYHight, gravity);
    if (!Moving()) return launch;
    for (int round = 0; round < LEAD_ROUNDS && launch.IsFinite(); ++round)
        launch = LaunchData::Calculate(from, PositionAfter(launch.TimeToTarget), _maxYHight, gravity);
    return launch;
}

} // namespace hoophop
