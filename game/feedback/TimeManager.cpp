/*
 * Runs slow motions and small stops as routines that set the time scale and physics step, wait,
 * and finally restore normal speed. Starting one stops the other first, so two routines never
 * compete for the scale.
 */
#include "game/feedback/TimeManager.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/time/Time.h"

namespace hoophop {

void TimeManager::VisitFields(engine::FieldVisitor& v) { v("defaultCurve", defaultCurve); }

void TimeManager::SetTime(float timeScale) {
    engine::Time::SetTimeScale(timeScale);
    engine::Time::SetFixedDeltaTime(FIXED_STEP_AT_NORMAL_SPEED * engine::Time::TimeScale());
}

void TimeManager::ResetTime() {
    engine::Time::SetTimeScale(1.0f);
    engine::Time::SetFixedDeltaTime(FIXED_STEP_AT_NORMAL_SPEED);
}

void TimeManager::StartSlowMotionWithCurve(float duration, float from, const engine::AnimationCurve* curve) {
    // A routine stopped here does not reach its own ResetTime; the one started next takes over the
    // scale and resets it at its end.
    StopAllRoutines();
    StartRoutine(SlowMotion(duration, from, curve ? *curve : defaultCurve));
}

void TimeManager::SmallStop(float duration, float timeScale) {
    StopAllRoutines();
    StartRoutine(Stop(duration, timeScale));
}

// The curve is taken by value because the routine runs on over later frames, when the caller's
// curve may be gone.
engine::Sequence TimeManager::SlowMotion(float duration, float from, engine::AnimationCurve curve) {
    float t = 0.0f;
    bool ownScaleZero = false;
    for (;;) {
        float delta = ownScaleZero ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime();
        t += delta / duration;
        float c = std::clamp(curve.Evaluate(t), 0.0f, 1.0f);
        // From 0.2 with the curve at 0.5 this gives 0.2 + 0.8 x 0.5 = 0.6, and a physics step of
        // 0.012 s.
        float s = from + (1.0f - from) * c;
        SetTime(s);
        ownScaleZero = engine::Time::TimeScale() <= 0.0f;
        co_await engine::NextFrame();
        // Tested after the wait, so the last scale lasts one frame; the reset then ends at 1
        // whatever the curve's final value.
        if (t >= 1.0f) {
            ResetTime();
            co_return;
        }
    }
}

engine::Sequence TimeManager::Stop(float duration, float timeScale) {
    SetTime(timeScale);
    if (engine::Time::TimeScale() > 0.0f) co_await engine::WaitSeconds(duration);
    else co_await engine::Delay(static_cast<int>(std::max(0.0f, duration) * 1000.0f));
    ResetTime();
}

void TimeManager::DescribeOperations(engine::OperationTable& t) {
    using K = engine::OperationTable::ArgKind;
    t.AddMany("StartSlowMotion", {K::Float, K::Float},
              [this](const engine::OperationArgs& a) { StartSlowMotionWithCurve(a.Float(0), a.Float(1)); });
    t.AddMany("SmallStop", {K::Float, K::Float},
              [this](const engine::OperationArgs& a) { SmallStop(a.Float(0), a.Float(1)); });
    t.AddFloat("SetTime", [](float s) { SetTime(s); });
    t.Add("ResetTime", [] { ResetTime(); });
}

} // namespace hoophop
