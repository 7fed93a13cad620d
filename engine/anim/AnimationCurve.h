#pragma once
// An easing curve: keys of (time, value, in/out tangent, optional weights). Between two keys the
// value follows a cubic Hermite, or a 2-D Bezier when either side is weighted; before the first
// key and after the last the curve holds the end value. Tweens, UI fades and tuning assets use it.
//
// Authored form (data assets):
//   {"keys": [[time, value, inTangent, outTangent], ...]}
// or, when a key needs weights,
//   {"keys": [{"time": 0, "value": 0, "in": 0, "out": 2,
//              "inWeight": 0.33, "outWeight": 0.6, "weightedMode": "out"}, ...]}
// Keys must be in time order; two keys at the same time make a jump (the later one wins from that
// time on). A tangent may be "inf" or "-inf": the segment after such a key holds the key's value
// (a step), the way a designer makes a switch rather than a blend.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/Keyframe.h"

namespace engine {

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Sorted by time (stable, so keys sharing a time keep their order).
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line: both tangents are the slope. Equal times give a single key.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Flat tangents at both ends: slow out, slow in. Equal times give a single key.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    // No keys: 0. One key: its value. NaN time: NaN.
    float Evaluate(float time) const;

    // Inserts in time order; returns the new key's index, or -1 when a key already sits at that time.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value);
    // Throws IndexOutOfRange.
    void RemoveKey(size_t index);
    const Keyframe& operator[](size_t index) const; // throws IndexOutOfRange
    size_t Length() const { return _keys.size(); }
    const std::vector<Keyframe>& Keys() const { return _keys; }

    // The array form for plain keys, the object form for weighted ones.
    nlohmann::json ToJson() const;
    // On bad input: nullopt, and error says where and what ("/keys/2/0: time is not a number (string)").
    static std::optional<AnimationCurve> FromJson(const nlohmann::json& json, std::string& error);
    // FromJson on text; malformed JSON is reported the same way.
    static std::optional<AnimationCurve> Parse(std::string_view text, std::string& error);

private:
    std::vector<Keyframe> _keys;
};

// A curve as an authored field, in the form FromJson reads and ToJson writes. Declared beside the
// curve so that every field list that holds one finds them.
bool FieldFromJson(const nlohmann::json& json, AnimationCurve& curve, std::string& error);
void FieldToJson(const AnimationCurve& curve, nlohmann::json& out);

} // namespace engine
