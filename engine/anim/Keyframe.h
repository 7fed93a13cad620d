#pragma once
// One key of an AnimationCurve. Tangents are slopes (value per second). The weights only count
// on the side(s) that weightedMode switches on; 1/3 is the weight that makes a weighted side
// behave exactly like an unweighted one.
namespace engine {

enum class WeightedMode { None = 0, In = 1, Out = 2, Both = 3 };

struct Keyframe {
    static constexpr float DEFAULT_WEIGHT = 1.0f / 3.0f;

    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
    float inWeight = DEFAULT_WEIGHT;
    float outWeight = DEFAULT_WEIGHT;
    WeightedMode weightedMode = WeightedMode::None;

    Keyframe() = default;
    Keyframe(float t, float v, float in = 0.0f, float out = 0.0f) : time(t), value(v), inTangent(in), outTangent(out) {}

    bool InWeighted() const { return weightedMode == WeightedMode::In || weightedMode == WeightedMode::Both; }
    bool OutWeighted() const { return weightedMode == WeightedMode::Out || weightedMode == WeightedMode::Both; }

    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

} // namespace engine
