// The render scale: what the command line may ask for, and the automatic scale moving only at
// rest, towards the frame budget, within its bounds, without swinging between two scales.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/render/RenderScale.h"

namespace engine {
namespace {

// Enough frames of one time to count for a decision, past the frames a change leaves uncounted.
void Feed(RenderScale& s, double ms, int frames = RenderScale::SETTLE_FRAMES + RenderScale::MIN_FRAMES) {
    for (int i = 0; i < frames; ++i) s.NoteFrame(ms);
}

bool OnStep(float scale) {
    float steps = scale / RenderScale::STEP;
    return std::abs(steps - std::round(steps)) < 1e-4f;
}

TEST(RenderScale, CommandLineTextIsAutoOrANumberInRange) {
    struct Case {
        const char* text;
        bool accepted;
    };
    for (Case c :
         {Case{"auto", true}, {"1", true},     {"0.5", true},  {".75", true},   {"0.25", true},  {"1.0", true},
          {"", false},        {"0", false},    {"0.2", false}, {"1.01", false}, {"2", false},    {"-0.5", false},
          {"+0.5", false},    {"5e-1", false}, {"nan", false}, {"inf", false},  {"0.5x", false}, {".", false},
          {"0..5", false},    {"Auto", false}, {" 0.5", false}}) {
        SCOPED_TRACE(c.text);
        auto parsed = RenderScale::Parse(c.text);
        ASSERT_EQ(parsed.has_value(), c.accepted);
        if (!c.accepted) continue;
        if (std::string(c.text) == "auto") {
            EXPECT_TRUE(parsed->IsAutomatic());
            EXPECT_EQ(parsed->Scale(), parsed->High());
        } else {
            EXPECT_FALSE(parsed->IsAutomatic());
            EXPECT_FLOAT_EQ(parsed->Scale(), std::stof(c.text));
        }
    }
    EXPECT_EQ(RenderScale().Scale(), RenderScale::MAX_SCALE) << "no choice made draws the window's own pixels";
}

TEST(RenderScale, FixedScaleIgnoresFrameTimes) {
    RenderScale s = RenderScale::Fixed(0.75f);
    Feed(s, 100.0);
    EXPECT_FALSE(s.AtRest());
    EXPECT_EQ(s.Scale(), 0.75f);
    EXPECT_EQ(RenderScale::Fixed(0.01f).Scale(), RenderScale::MIN_SCALE);
    EXPECT_EQ(RenderScale::Fixed(std::numeric_limits<float>::quiet_NaN()).Scale(), RenderScale::MAX_SCALE);
}

TEST(RenderScale, SlowFramesLowerTheScaleOnlyAtRestAndTowardsTheBudget) {
    for (double ms : {18.5, 24.0, 34.0, 60.0}) {
        SCOPED_TRACE(ms);
        RenderScale s = RenderScale::Automatic();
        const float before = s.Scale();
        Feed(s, ms);
        EXPECT_EQ(s.Scale(), before) << "nothing moves while the game is in motion";
        ASSERT_TRUE(s.AtRest());
        EXPECT_LT(s.Scale(), before);
        EXPECT_GE(s.Scale(), s.Low());
        EXPECT_TRUE(OnStep(s.Scale()));
        // The frame it predicts (cost in proportion to the pixels) fits the budget unless the
        // bound stops it.
        double predicted = ms * std::pow(s.Scale() / before, 2.0);
        if (s.Scale() > s.Low()) {
            EXPECT_LE(predicted, RenderScale::BUDGET_MS);
        }
    }
    RenderScale floor = RenderScale::Automatic(0.5f, 1.0f);
    Feed(floor, 1000.0);
    floor.AtRest();
    EXPECT_EQ(floor.Scale(), 0.5f) << "never below its bound";
}

TEST(RenderScale, FramesAtSixtyAreLeftAlone) {
    // A vsync-held frame says nothing about headroom, and a frame within the budget needs nothing.
    for (double ms : {RenderScale::FRAME_MS, RenderScale::BUDGET_MS, RenderScale::FRAME_MS * 1.05}) {
        SCOPED_TRACE(ms);
        RenderScale s = RenderScale::Automatic(0.5f, 1.0f);
        Feed(s, 30.0);
        ASSERT_TRUE(s.AtRest());
        const float lowered = s.Scale();
        Feed(s, ms);
        EXPECT_FALSE(s.AtRest());
        EXPECT_EQ(s.Scale(), lowered);
    }
}

TEST(RenderScale, TooFewFramesOrOnlySettlingFramesDecideNothing) {
    RenderScale s = RenderScale::Automatic();
    Feed(s, 40.0, RenderScale::SETTLE_FRAMES + RenderScale::MIN_FRAMES - 1);
    EXPECT_FALSE(s.AtRest());
    s.NoteFrame(40.0);
    ASSERT_TRUE(s.AtRest());
    // After a change the first frames belong to the old picture's caches and are not counted.
    const float lowered = s.Scale();
    Feed(s, 40.0, RenderScale::SETTLE_FRAMES + RenderScale::MIN_FRAMES - 1);
    EXPECT_FALSE(s.AtRest());
    EXPECT_EQ(s.Scale(), lowered);
}

TEST(RenderScale, AFewHitchesDoNotMoveIt) {
    RenderScale s = RenderScale::Automatic();
    Feed(s, 10.0);
    for (int i = 0; i < 10; ++i) s.NoteFrame(400.0); // a level loading
    s.NoteFrame(std::numeric_limits<double>::infinity());
    s.NoteFrame(-5.0);
    EXPECT_FALSE(s.AtRest());
    EXPECT_EQ(s.Scale(), s.High());
}

TEST(RenderScale, FastFramesRaiseItButNotBackToAScaleFoundTooSlow) {
    RenderScale s = RenderScale::Automatic(0.5f, 1.0f);
    Feed(s, 30.0);
    ASSERT_TRUE(s.AtRest());
    const float lowered = s.Scale();
    Feed(s, 1.0); // far under the budget
    ASSERT_TRUE(s.AtRest());
    EXPECT_GT(s.Scale(), lowered);
    EXPECT_LE(s.Scale(), 1.0f - RenderScale::STEP) << "1 was measured too slow";
    const float raised = s.Scale();
    Feed(s, 1.0);
    EXPECT_FALSE(s.AtRest());
    EXPECT_EQ(s.Scale(), raised);
    // A new window size: what was too slow for the old one is not known for this one.
    s.ForgetLimits();
    Feed(s, 1.0);
    ASSERT_TRUE(s.AtRest());
    EXPECT_EQ(s.Scale(), s.High());
}

TEST(RenderScale, ADropThatDoesNotPayIsUndoneAndNotTriedAgain) {
    // Frames as slow at the lower scale as before it: their time is not in the pixels.
    RenderScale s = RenderScale::Automatic(0.5f, 1.0f);
    Feed(s, 40.0);
    ASSERT_TRUE(s.AtRest());
    ASSERT_LT(s.Scale(), 1.0f);
    Feed(s, 39.0);
    ASSERT_TRUE(s.AtRest());
    EXPECT_EQ(s.Scale(), 1.0f) << "back to the sharper picture";
    Feed(s, 40.0);
    EXPECT_FALSE(s.AtRest());
    EXPECT_EQ(s.Scale(), 1.0f);
    // A drop that does pay is kept and may go on.
    s.ForgetLimits();
    Feed(s, 40.0);
    ASSERT_TRUE(s.AtRest());
    const float lowered = s.Scale();
    Feed(s, 25.0);
    s.AtRest();
    EXPECT_LE(s.Scale(), lowered);
}

TEST(RenderScale, BoundsAreKeptInOrderAndInRange) {
    RenderScale s = RenderScale::Automatic(0.9f, 0.4f);
    EXPECT_LE(s.Low(), s.High());
    RenderScale wide = RenderScale::Automatic(0.0f, 3.0f);
    EXPECT_EQ(wide.Low(), RenderScale::MIN_SCALE);
    EXPECT_EQ(wide.High(), RenderScale::MAX_SCALE);
}

} // namespace
} // namespace engine
