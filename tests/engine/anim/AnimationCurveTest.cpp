/*
 * Checks the keyframe curve against values worked out by hand and against properties that must
 * hold for any keys. The first tests evaluate plain Hermite segments, ends, jumps and infinite
 * tangents; the next ones cover weighted segments, where time itself is a Bezier and has to be
 * solved for before the value can be read. Ready-made curve shapes follow. The last group takes
 * curves through JSON and back, and pins down the exact error text for input that is refused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Errors.h"

using namespace engine;

namespace {

// The key constructor takes only time, value and the two tangents, so the weights and their mode
// are set afterwards.
Keyframe Weighted(float t, float v, float in, float out, float inW, float outW, WeightedMode mode) {
    Keyframe k(t, v, in, out);
    k.inWeight = inW;
    k.outWeight = outW;
    k.weightedMode = mode;
    return k;
}

// Three keys; the middle one has different in and out tangents, so a segment that read the wrong
// side's tangent shows. Values below were worked out by hand from the Hermite basis.
AnimationCurve ThreeKeys() {
    // Arguments are time, value, in tangent, out tangent: the middle key arrives with slope 3 and
    // leaves with slope 0.
    return AnimationCurve({Keyframe(0, 0, 0, 1), Keyframe(2, 4, 3, 0), Keyframe(3, 1, -1, 0)});
}

} // namespace

TEST(AnimationCurve, HermiteMatchesHandWorkedValues) {
    AnimationCurve c = ThreeKeys();
    // Worked for t = 1, halfway through the first segment: 0.125·2 + 0.5·4 - 0.125·6 = 1.5. For t
    // = 2.5: 0.5·4 + 0.5·1 + 0.125·1 = 2.625; reading the middle key's in tangent there would give
    // 3.0.
    struct Case {
        float t, v;
    };
    // Segment 0..2: dt 2, m0 = 1·2, m1 = 3·2. Segment 2..3: dt 1, m0 = 0 (out of key 1), m1 = -1.
    for (Case k : {Case{0.0f, 0.0f}, Case{0.5f, 0.625f}, Case{1.0f, 1.5f}, Case{1.5f, 2.625f}, Case{2.0f, 4.0f},
                   Case{2.5f, 2.625f}, Case{3.0f, 1.0f}})
        EXPECT_NEAR(c.Evaluate(k.t), k.v, 1e-6f) << "t=" << k.t;
}

TEST(AnimationCurve, HoldsEndValuesOutsideTheKeys) {
    AnimationCurve c = ThreeKeys();
    for (float t : {-1000.0f, -1.0f, -1e-6f}) EXPECT_EQ(c.Evaluate(t), 0.0f) << t;
    // Past the last key its value is held and the slope is not continued; infinity has to take
    // this path too, before any arithmetic could turn it into NaN.
    for (float t : {3.000001f, 4.0f, 1e9f, std::numeric_limits<float>::infinity()}) EXPECT_EQ(c.Evaluate(t), 1.0f) << t;
    EXPECT_EQ(c.Evaluate(-std::numeric_limits<float>::infinity()), 0.0f);
}

TEST(AnimationCurve, EmptyAndSingleKeyCurves) {
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
    AnimationCurve one({Keyframe(1, 7, 5, 5)});
    // With one key there is no segment, so its tangents of 5 have no effect at any time.
    for (float t : {-3.0f, 1.0f, 9.0f}) EXPECT_EQ(one.Evaluate(t), 7.0f);
    // NaN compares false with every key time; it has to come out as NaN and not as one of the end
    // values.
    EXPECT_TRUE(std::isnan(ThreeKeys().Evaluate(std::numeric_limits<float>::quiet_NaN())));
}

TEST(AnimationCurve, KeysAreSortedAndEditedInTimeOrder) {
    AnimationCurve c({Keyframe(2, 20), Keyframe(0, 0), Keyframe(1, 10)});
    ASSERT_EQ(c.Length(), 3u);
    EXPECT_EQ(c[0].time, 0.0f);
    EXPECT_EQ(c[2].time, 2.0f);
    // AddKey returns the index at which the key ended up: 0.5 goes between 0 and 1.
    EXPECT_EQ(c.AddKey(0.5f, 5), 1);
    EXPECT_EQ(c.AddKey(1.0f, 99), -1) << "a key already sits at 1";
    // The refused key must leave the old one alone: the value at time 1 is still 10, not 99.
    EXPECT_EQ(c[2].value, 10.0f);
    c.RemoveKey(0);
    EXPECT_EQ(c[0].time, 0.5f);
    // Four keys less the removed one leaves three, so index 3 is the first one past the end.
    EXPECT_THROW(c.RemoveKey(3), IndexOutOfRange);
    EXPECT_THROW(c[3], IndexOutOfRange);
}

// The constructor keeps keys that share a time, although AddKey refuses them. Exactly at the
// shared time the later key counts, so the value is 5 at 1.0 and still 0 just before.
TEST(AnimationCurve, KeysSharingATimeMakeAJump) {
    AnimationCurve c({Keyframe(0, 0), Keyframe(1, 0), Keyframe(1, 5), Keyframe(2, 5)});
    EXPECT_EQ(c.Evaluate(0.999f), 0.0f);
    EXPECT_EQ(c.Evaluate(1.0f), 5.0f);
    EXPECT_EQ(c.Evaluate(1.5f), 5.0f);
}

TEST(AnimationCurve, InfiniteTangentHoldsTheKeyValue) {
    float inf = std::numeric_limits<float>::infinity();
    // The two segments cover both sides: the first has an infinite out tangent at its start, the
    // second an infinite in tangent at its end. Either one makes the segment hold its first key's
    // value until the next key is reached.
    AnimationCurve c({Keyframe(0, 2, 0, inf), Keyframe(1, 8, 0, 0), Keyframe(2, 3, -inf, 0)});
    EXPECT_EQ(c.Evaluate(0.7f), 2.0f);
    EXPECT_EQ(c.Evaluate(1.5f), 8.0f);
    EXPECT_EQ(c.Evaluate(2.0f), 3.0f);
}

// With both weights at 1/3 the control points are evenly spaced in time, so x(u) is simply linear
// and the Bezier is the same cubic as the Hermite segment. The fixed seed gives the same 500 pairs
// on every run.
TEST(AnimationCurve, WeightsOfOneThirdReproduceHermite) {
    std::mt19937 rng(7);
    // The length never falls below 0.05, so the two keys stay apart and in order.
    std::uniform_real_distribution<float> val(-10, 10), len(0.05f, 5);
    const float third = 1.0f / 3.0f;
    for (int i = 0; i < 500; ++i) {
        float t0 = val(rng), t1 = t0 + len(rng);
        Keyframe a(t0, val(rng), val(rng), val(rng)), b(t1, val(rng), val(rng), val(rng));
        AnimationCurve plain({a, b});
        AnimationCurve weighted(
            {Weighted(a.time, a.value, a.inTangent, a.outTangent, third, third, WeightedMode::Both),
             Weighted(b.time, b.value, b.inTangent, b.outTangent, third, third, WeightedMode::Both)});
        for (float s : {0.1f, 0.37f, 0.5f, 0.81f, 0.99f}) {
            float t = t0 + s * (t1 - t0);
            float expected = plain.Evaluate(t);
            // The tolerance grows with the size of the value but never drops below 1e-5, so
            // results near zero are not held to an impossible precision.
            EXPECT_NEAR(weighted.Evaluate(t), expected, 1e-5f * std::max(1.0f, std::fabs(expected))) << i;
        }
    }
}

TEST(AnimationCurve, WeightedSegmentsFollowTheBezier) {
    // Both weights 1, flat tangents: at u = 1/4 the Bezier is at x = 0.4375, y = 0.15625 (by hand);
    // the unweighted Hermite there would be 0.4067.
    AnimationCurve full(
        {Weighted(0, 0, 0, 0, 1, 1, WeightedMode::Both), Weighted(1, 1, 0, 0, 1, 1, WeightedMode::Both)});
    // With weights of 1 the control points lie at x = 0, 1, 0, 1 and y = 0, 0, 1, 1. At u = 1/4
    // that gives x = 27/64 + 1/64 and y = 9/64 + 1/64.
    EXPECT_NEAR(full.Evaluate(0.4375f), 0.15625f, 1e-6f);
    EXPECT_NEAR(full.Evaluate(0.5f), 0.5f, 1e-6f);

    // Only the first key's out side is weighted (weight 0); the second key is unweighted, so its
    // odd inWeight must be ignored and 1/3 used. At u = 1/2: x = 0.375, y = 1.0 (by hand).
    AnimationCurve outOnly(
        {Weighted(0, 0, 0, 3, 0.9f, 0, WeightedMode::Out), Weighted(1, 2, 0, 0, 0.9f, 0.9f, WeightedMode::None)});
    // Weight 0 puts the first control point on the key itself, so its slope of 3 has no effect.
    // The other one sits at x = 2/3, y = 2, and at u = 1/2 this gives x = 0.25 + 0.125 and y =
    // 0.75 + 0.25.
    EXPECT_NEAR(outOnly.Evaluate(0.375f), 1.0f, 1e-6f);

    // A key weighted only on its in side leaves its out side Hermite.
    AnimationCurve inOnly({Weighted(0, 0, 0, 0, 0.9f, 0.9f, WeightedMode::In), Keyframe(1, 1)});
    // The plain Hermite value at 0.25 is 3/16 - 2/64 = 0.15625; using the out weight of 0.9 would
    // move it.
    EXPECT_NEAR(inOnly.Evaluate(0.25f), 0.15625f, 1e-6f);
}

TEST(AnimationCurve, WeightedTimeStaysMonotoneAtExtremeWeights) {
    // Weight 0 on both sides flattens x(u) at the ends; the solver must still find the root.
    for (float w : {0.0f, 1.0f}) {
        // Weight 1 is hard in another place: there x'(u) = 3(1 - 2u)², which is zero at u = 1/2,
        // so a solver that divides by the slope has to cope with that point.
        AnimationCurve c(
            {Weighted(0, 0, 0, 5, w, w, WeightedMode::Both), Weighted(1, 1, 5, 0, w, w, WeightedMode::Both)});
        float last = -1;
        for (int i = 0; i <= 1000; ++i) {
            float v = c.Evaluate(i / 1000.0f);
            ASSERT_TRUE(std::isfinite(v));
            if (w == 0.0f) {
                EXPECT_NEAR(v, i / 1000.0f, 1e-4f) << "weight 0 makes a straight line";
            }
            last = v;
        }
        // The last sample falls exactly on the second key and must give its value with no error
        // left over from the solver.
        EXPECT_EQ(last, 1.0f);
    }
}

TEST(AnimationCurve, LinearIsAStraightLine) {
    AnimationCurve c = AnimationCurve::Linear(1, 2, 3, 6);
    ASSERT_EQ(c.Length(), 2u);
    // The slope is the rise over the run, (6 - 2) / (3 - 1) = 2, on both facing sides.
    EXPECT_EQ(c[0].outTangent, 2.0f);
    EXPECT_EQ(c[1].inTangent, 2.0f);
    for (int i = 0; i <= 20; ++i) {
        float t = 1 + i * 0.1f;
        EXPECT_NEAR(c.Evaluate(t), 2 + 2 * (t - 1), 1e-5f) << t;
    }
    EXPECT_EQ(c.Evaluate(0), 2.0f);
    EXPECT_EQ(c.Evaluate(10), 6.0f);
    // Two equal times would mean dividing by zero for the slope, so a single key is what comes
    // back.
    EXPECT_EQ(AnimationCurve::Linear(1, 2, 1, 6).Length(), 1u);
}

TEST(AnimationCurve, EaseInOutIsSmoothstep) {
    AnimationCurve c = AnimationCurve::EaseInOut(0, 0, 2, 10);
    EXPECT_EQ(c[0].outTangent, 0.0f);
    EXPECT_EQ(c[1].inTangent, 0.0f);
    float last = 0;
    for (int i = 0; i <= 40; ++i) {
        float s = i / 40.0f;
        float v = c.Evaluate(2 * s);
        EXPECT_NEAR(v, 10 * (3 * s * s - 2 * s * s * s), 1e-4f) << s;
        // Besides matching the formula within the tolerance, the value may never step back between
        // samples.
        EXPECT_GE(v, last);
        last = v;
    }
    // Slow at both ends: the first and last 5 % of time cover under 1 % of the distance each.
    EXPECT_LT(c.Evaluate(0.1f), 0.1f);
    EXPECT_GT(c.Evaluate(1.9f), 9.9f);
}

TEST(AnimationCurve, ConstantHoldsOneValue) {
    AnimationCurve c = AnimationCurve::Constant(0, 1, 5);
    for (float t : {-1.0f, 0.0f, 0.3f, 1.0f, 2.0f}) EXPECT_EQ(c.Evaluate(t), 5.0f);
}

TEST(AnimationCurveJson, RoundTripKeepsEveryKeyExactly) {
    float inf = std::numeric_limits<float>::infinity();
    // Mixes plain and weighted keys, very large and very small values, and infinite tangents,
    // which JSON has no number for and which must still come back from the text.
    AnimationCurve c({Keyframe(0, 0.1f, 0, 1.5f), Weighted(0.3f, 2, -inf, 0.25f, 0.7f, 0.2f, WeightedMode::Both),
                      Weighted(1, -3e7f, 4, inf, 0.5f, 1, WeightedMode::In), Keyframe(2.5f, 1e-30f, 0, 0)});
    nlohmann::json j = c.ToJson();
    EXPECT_TRUE(j["keys"][0].is_array()) << "plain keys use the short form";
    EXPECT_TRUE(j["keys"][1].is_object());
    // As a double, 0.1f would print as 0.10000000149011612; the short text is enough to read the
    // same float back.
    EXPECT_EQ(j["keys"][0].dump(), "[0.0,0.1,0.0,1.5]") << "floats are written short";

    std::string error;
    auto back = AnimationCurve::Parse(j.dump(2), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->Keys(), c.Keys());
}

TEST(AnimationCurveJson, RandomFloatsSurviveTheTextForm) {
    std::mt19937 rng(11);
    std::vector<Keyframe> keys;
    for (int i = 0; i < 20000; ++i) {
        uint32_t bits = rng();
        float f;
        // Copying random bits into a float reaches every exponent, including denormals, which a
        // uniform range would hardly ever produce.
        std::memcpy(&f, &bits, sizeof f);
        if (!std::isfinite(f)) continue;
        // Using the loop index as the time keeps the keys sorted and distinct even where a value
        // was skipped, and every index up to 20000 is exact in a float.
        keys.emplace_back(float(i), f, f, -f);
    }
    AnimationCurve c(keys);
    std::string error;
    auto back = AnimationCurve::Parse(c.ToJson().dump(), error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->Length(), c.Length());
    for (size_t i = 0; i < c.Length(); ++i) {
        // Compares bytes because == would take -0 and 0 for the same number.
        ASSERT_EQ(std::memcmp(&(*back)[i], &c[i], sizeof(Keyframe)), 0) << "key " << i << " value " << c[i].value;
    }
}

TEST(AnimationCurveJson, ReadsTheObjectForm) {
    std::string error;
    // The members of a key may come in any order, and tangents that are left out count as 0.
    auto c = AnimationCurve::Parse(R"({"keys":[{"time":0,"value":1,"in":0,"out":2},{"value":3,"time":1}]})", error);
    ASSERT_TRUE(c) << error;
    ASSERT_EQ(c->Length(), 2u);
    EXPECT_EQ((*c)[0], Keyframe(0, 1, 0, 2));
    EXPECT_EQ((*c)[1], Keyframe(1, 3, 0, 0));
    EXPECT_TRUE(error.empty());
}

TEST(AnimationCurveJson, EmptyKeyListIsAFlatZero) {
    std::string error;
    auto c = AnimationCurve::Parse(R"({"keys":[]})", error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->Evaluate(3), 0.0f);
}

TEST(AnimationCurveJson, BadInputIsReportedWithWhereAndWhat) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Each message starts with the path to the offending element, then says what is wrong:
    // /keys/0/1 is the second number of the first key.
    const Case cases[] = {
        {R"([1,2])", "/: a curve is an object {\"keys\": [...]}, got array"},
        {R"({})", "/keys: missing"},
        {R"({"keys":3})", "/keys: expected an array of keys, got number"},
        {R"({"keys":[[0,0,0,0]],"wrap":1})", "/wrap: unknown field (a curve has only \"keys\")"},
        {R"({"keys":[[0,"a",0,0]]})", "/keys/0/1: value is not a number (string \"a\")"},
        {R"({"keys":[[null,0,0,0]]})", "/keys/0/0: time is not a number (null)"},
        {R"({"keys":[["inf",0,0,0]]})", "/keys/0/0: time is not a number (string \"inf\")"},
        {R"({"keys":[[0,0,true,0]]})", "/keys/0/2: inTangent is not a number (boolean)"},
        {R"({"keys":[[0,1e300,0,0]]})", "/keys/0/1: value is out of range"},
        {R"({"keys":[[0,1,0]]})", "/keys/0: expected [time, value, inTangent, outTangent], got 3 elements"},
        {R"({"keys":[true]})", "/keys/0: a key is [time, value, in, out] or an object, got boolean"},
        {R"({"keys":[[1,0,0,0],[0.5,1,0,0]]})", "/keys/1: keys are not sorted by time (0.5 comes after 1)"},
        {R"({"keys":[{"time":0}]})", "/keys/0/value: missing"},
        {R"({"keys":[{"time":0,"value":1,"tme":2}]})",
         "/keys/0/tme: unknown field (a key has time, value, in, out, inWeight, outWeight, weightedMode)"},
        {R"({"keys":[{"time":0,"value":1,"inWeight":1.5}]})", "/keys/0/inWeight: inWeight 1.5 is outside 0..1"},
        {R"({"keys":[{"time":0,"value":1,"weightedMode":"sideways"}]})",
         "/keys/0/weightedMode: weightedMode must be \"none\", \"in\", \"out\" or \"both\", got \"sideways\""},
        {R"({"keys":[[0,0,0,0],)", "not JSON (parse error at byte 20)"},
        {"", "not JSON (parse error at byte 1)"},
    };
    for (const Case& k : cases) {
        std::string error;
        std::optional<AnimationCurve> c;
        // The JSON library reports bad text by throwing; Parse has to turn that into an empty
        // result and a message.
        EXPECT_NO_THROW(c = AnimationCurve::Parse(k.text, error)) << k.text;
        EXPECT_FALSE(c) << k.text;
        EXPECT_EQ(error, k.error) << k.text;
    }
}

// JSON text cannot express NaN, so these cases build the JSON value in memory and go through
// FromJson instead of Parse.
TEST(AnimationCurveJson, NaNIsRefused) {
    float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        nlohmann::json json;
        const char* error;
    };
    const Case cases[] = {
        {{{"keys", {{0.0, nan, 0.0, 0.0}}}}, "/keys/0/1: value is NaN"},
        {{{"keys", {{{"time", 0.0}, {"value", 1.0}, {"out", nan}}}}}, "/keys/0/out: out is NaN"},
        {{{"keys", {{nan, 0.0, 0.0, 0.0}}}}, "/keys/0/0: time is NaN"},
    };
    for (const Case& k : cases) {
        std::string error;
        EXPECT_FALSE(AnimationCurve::FromJson(k.json, error)) << k.json.dump();
        EXPECT_EQ(error, k.error);
    }
}
