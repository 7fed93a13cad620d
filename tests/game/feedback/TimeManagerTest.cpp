// The time scale effects: the time scale and the physics step always move together.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/time/Time.h"
#include "game/feedback/TimeManager.h"
#include "tests/support/GameFixture.h"

namespace hoophop {
namespace {

// The tests start an effect on the TimeManager, advance frames and read the engine's time scale
// and physics step, which must keep the ratio of 0.02 s of step to a scale of 1. Durations are
// given in scaled time, so an effect that slows time also stretches its own length in frames.
class TimeManagerTest : public test::GameFixture {
protected:
    TimeManagerTest() {
        time.defaultCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
        Frames(1);
    }
    float Scale() { return engine.GetTime().timeScale(); }
    float Step() { return engine.GetTime().fixedDeltaTime(); }
    void ExpectTogether() { EXPECT_FLOAT_EQ(Step(), 0.02f * Scale()); }
    TimeManager& time = engine.GetScene().CreateObject("Time").AddComponent<TimeManager>();
};

TEST_F(TimeManagerTest, SetTimeAndResetTime) {
    TimeManager::SetTime(0.5f);
    EXPECT_EQ(Scale(), 0.5f);
    EXPECT_FLOAT_EQ(Step(), 0.01f);
    TimeManager::ResetTime();
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_EQ(Step(), 0.02f);
}

// The scale is start + (1 - start) * curve, here 0.2 + 0.8t, with t itself advancing at that
// scale. Reaching t = 1 takes ln(5) / 0.8, about 2 s or 121 frames, which lies between the two
// bounds at the end.
TEST_F(TimeManagerTest, ASlowMotionOnAStraightCurveClimbsFromItsStartAndEndsAtExactlyOne) {
    auto straight = engine::AnimationCurve::Linear(0, 0, 1, 1);
    time.StartSlowMotionWithCurve(1.0f, 0.2f, &straight);
    EXPECT_NEAR(Scale(), 0.2f, 0.02f) << "the first step runs at once";
    float last = Scale();
    int frames = 0;
    while (Scale() < 1.0f && frames < 1000) {
        Frames(1);
        ++frames;
        EXPECT_GE(Scale(), last);
        ExpectTogether();
        last = Scale();
    }
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_EQ(Step(), 0.02f);
    // Its clock runs on scaled time: 1 s of it takes longer than 60 frames while slowed.
    EXPECT_GT(frames, 80);
    EXPECT_LT(frames, 140);
}

TEST_F(TimeManagerTest, WithoutACurveItFollowsTheDefaultCurve) {
    time.defaultCurve = engine::AnimationCurve::Constant(0, 1, 0.5f); // holds half way
    time.StartSlowMotionWithCurve(0.5f, 0.2f);
    Frames(10);
    // The curve gives 0.5, so the scale is 0.2 + 0.8 * 0.5 = 0.6. Ten frames are well short of the
    // 0.5 s duration.
    EXPECT_FLOAT_EQ(Scale(), 0.6f);
    ExpectTogether();
}

TEST_F(TimeManagerTest, ASmallStopHoldsForItsScaledDurationThenRestores) {
    time.SmallStop(0.1f, 0.5f);
    EXPECT_EQ(Scale(), 0.5f);
    EXPECT_FLOAT_EQ(Step(), 0.01f);
    Frames(11); // 0.1 s of scaled time is 0.2 s real: 12 frames
    EXPECT_EQ(Scale(), 0.5f);
    // That makes 13 frames, about 0.108 s of scaled time, just past the 0.1 s asked for.
    Frames(2);
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_EQ(Step(), 0.02f);
}

// The stop lasts 0.05 / 0.5 = 0.1 s, or 6 frames, so 8 frames see it end. The slow motion asked
// for 2 s and would still be running 30 frames later had it survived.
TEST_F(TimeManagerTest, ASmallStopDuringASlowMotionCancelsIt) {
    time.StartSlowMotionWithCurve(2.0f, 0.1f);
    Frames(20);
    time.SmallStop(0.05f, 0.5f);
    EXPECT_EQ(Scale(), 0.5f);
    Frames(8);
    EXPECT_EQ(Scale(), 1.0f);
    Frames(30);
    EXPECT_EQ(Scale(), 1.0f) << "the slow motion never comes back";
}

// At scale 0 a scaled clock would never advance, so 0.1 s is counted as 6 real frames: still
// stopped after 3, over after 9. The flat curve ends at 0, so the return to 1 must come from the
// effect finishing and not from the curve.
TEST_F(TimeManagerTest, AScaleOfZeroOfItsOwnCountsRealTimeSoTimeComesBack) {
    time.SmallStop(0.1f, 0.0f);
    EXPECT_EQ(Scale(), 0.0f);
    EXPECT_EQ(Step(), 0.0f);
    Frames(3);
    EXPECT_EQ(Scale(), 0.0f);
    Frames(6);
    EXPECT_EQ(Scale(), 1.0f) << "0.1 s of real time";
    auto flat = engine::AnimationCurve::Constant(0, 1, 0.0f); // the scale stays at 0 all the way
    time.StartSlowMotionWithCurve(0.2f, 0.0f, &flat);
    Frames(3);
    EXPECT_EQ(Scale(), 0.0f);
    Frames(30);
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_EQ(Step(), 0.02f);
}

} // namespace
} // namespace hoophop
