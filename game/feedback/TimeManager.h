#pragma once
// The pace of the whole game: a slow motion that eases the time scale from a low value back to 1
// along a curve, and a small stop that holds it at a value for a moment. Every change it makes
// sets the physics step with it (0.02 s x the time scale), so physics stays smooth while slowed.
// One sequence at a time: starting either stops whatever was running on this component.
//
// Both measure their progress in scaled time. A scale of 0 of their own would then stop their
// clock for good; instead, while the scale they set is 0, they count real time, so a small
// stop at 0 freezes the game for `duration` real seconds and a slow motion from 0 still ends.
//
// Authored fields:
//   defaultCurve  the easing (0..1 over t 0..1) of a slow motion started without a curve
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/TweenPlayer.h"
#include "engine/core/Sequence.h"
#include "game/foundation/base/SceneSingleton.h"

namespace hoophop {

class TimeManager : public SceneSingleton<TimeManager> {
    HH_COMPONENT(TimeManager)
public:
    static constexpr float FIXED_STEP_AT_NORMAL_SPEED = 0.02f;
    engine::AnimationCurve defaultCurve;

    // `curve` none: defaultCurve.
    void StartSlowMotionWithCurve(float duration, float from, const engine::AnimationCurve* curve = nullptr);
    void SmallStop(float duration, float timeScale);
    static void SetTime(float timeScale);
    static void ResetTime();

    void VisitFields(engine::FieldVisitor& v) override;
    void DescribeOperations(engine::OperationTable& t) override;

private:
    engine::Sequence SlowMotion(float duration, float from, engine::AnimationCurve curve);
    engine::Sequence Stop(float duration, float timeScale);
};

} // namespace hoophop
