#include "engine/anim/TweenPlayer.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/anim/TweenTargets.h"
#include "engine/core/Fields.h"
#include "engine/core/MathX.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/time/Time.h"

namespace engine {

void Tween::VisitFields(FieldVisitor& v) {
    v("property", property, FieldInfo::Formerly("kind"));
    v("from", from);
    v("to", to);
    v("duration", duration, {0, MAX_SECONDS});
    v("delay", delay, {0, MAX_SECONDS});
    v("curve", curve);
    v("loop", loop);
    v("target", target);
}

void TweenPlayer::VisitFields(FieldVisitor& v) {
    v("tweens", tweens);
    v("playOnEnable", playOnEnable);
    v("useUnscaledTime", useUnscaledTime);
}

float Tween::Progress(float time) const {
    float local = time - delay;
    // Up to the end of the delay the tween holds its starting value.
    if (local <= 0.0f) return curve.Length() ? curve.Evaluate(0.0f) : 0.0f;
    float t;
    // Handled before the divisions below: without a duration the tween is at its end as soon as
    // the delay has passed.
    if (duration <= 0.0f) {
        t = 1.0f;
    } else if (loop == TweenLoop::Once) {
        t = std::min(local / duration, 1.0f);
    } else if (loop == TweenLoop::Loop) {
        t = std::fmod(local, duration) / duration;
    } else {
        // One cycle is there and back. With duration 0.5 and local 0.75, cycle is 1.5 and t comes
        // back to 0.5.
        float cycle = std::fmod(local, 2.0f * duration) / duration;
        t = cycle <= 1.0f ? cycle : 2.0f - cycle;
    }
    return curve.Length() ? curve.Evaluate(t) : t;
}

glm::vec4 TweenPlayer::ValueAt(size_t index, float time) const {
    const Tween& tween = tweens.at(index);
    float p = tween.Progress(time);
    return tween.from + (tween.to - tween.from) * p;
}

void TweenPlayer::Apply(const Tween& tween, float time) {
    SceneObject& target = tween.target ? *tween.target : Object();
    float p = tween.Progress(time);
    glm::vec4 v = tween.from + (tween.to - tween.from) * p;
    Transform& t = target.GetTransform();
    switch (tween.property) {
    case TweenKind::LocalPosition: t.SetLocalPosition(glm::vec3(v)); break;
    case TweenKind::Scale: t.SetLocalScale(glm::vec3(v)); break;
    case TweenKind::Rotation: t.SetLocalRotation(MathX::Euler(glm::vec3(v))); break;
    case TweenKind::AnchoredPosition:
        if (auto* rect = target.GetComponent<RectTransform>()) rect->SetAnchoredPosition(glm::vec2(v));
        break;
    case TweenKind::Color:
        for (auto& c : target.Components())
            if (auto* ct = dynamic_cast<ColorTarget*>(c.get())) ct->SetColor(v);
        break;
    case TweenKind::Alpha:
        for (auto& c : target.Components()) {
            if (auto* at = dynamic_cast<AlphaTarget*>(c.get())) at->SetAlpha(v.x);
            else if (auto* ct = dynamic_cast<ColorTarget*>(c.get())) {
                glm::vec4 col = ct->GetColor();
                col.a = v.x;
                ct->SetColor(col);
            }
        }
        break;
    }
}

float TweenPlayer::Length() const {
    float length = 0.0f;
    for (const auto& t : tweens) length = std::max(length, t.delay + t.duration);
    return length;
}

void TweenPlayer::ApplyAll(float time) {
    // Tweens of the same property of the same object run one after another: the one that
    // started last (by its delay) drives it; before any has started, the earliest one does.
    for (size_t i = 0; i < tweens.size(); ++i) {
        const Tween& t = tweens[i];
        bool driver = true;
        for (size_t j = 0; j < tweens.size() && driver; ++j) {
            const Tween& o = tweens[j];
            if (j == i || o.property != t.property || !(o.target == t.target)) continue;
            bool tStarted = t.delay <= time, oStarted = o.delay <= time;
            if (oStarted && (!tStarted || o.delay > t.delay || (o.delay == t.delay && j > i))) driver = false;
            if (!oStarted && !tStarted && (o.delay < t.delay || (o.delay == t.delay && j < i))) driver = false;
        }
        if (driver) Apply(t, time);
    }
}

void TweenPlayer::SetTime(float time) {
    _time = std::max(0.0f, time);
    ApplyAll(_time);
}

// Keeps the clock where it is, so replaying a finished run needs SetTime(0) first.
void TweenPlayer::Play() { _direction = 1; }
void TweenPlayer::Rewind() { _direction = -1; }

void TweenPlayer::SetStartEnd(const glm::vec4& from, const glm::vec4& to) {
    if (tweens.empty()) throw IndexOutOfRange(0, 0);
    tweens[0].from = from;
    tweens[0].to = to;
}

void TweenPlayer::OnEnable() {
    if (playOnEnable) {
        SetTime(0.0f);
        Play();
    }
}

void TweenPlayer::OnUpdate() {
    if (_direction == 0) return;
    float dt = useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    _time += dt * static_cast<float>(_direction);
    // One looping tween is enough to keep forward play from ever stopping by itself.
    bool looping = std::any_of(tweens.begin(), tweens.end(), [](const Tween& t) { return t.loop != TweenLoop::Once; });
    if (_direction < 0 && _time <= 0.0f) {
        _time = 0.0f;
        _direction = 0;
    } else if (_direction > 0 && !looping && _time >= Length()) {
        _time = Length();
        _direction = 0;
    }
    // Runs after the clamping, so the last frame lands exactly on the end values.
    ApplyAll(_time);
}

void TweenPlayer::DescribeOperations(OperationTable& t) {
    t.Add("Play", [this] { Play(); });
    t.Add("Rewind", [this] { Rewind(); });
    t.Add("Stop", [this] { Stop(); });
}

} // namespace engine
