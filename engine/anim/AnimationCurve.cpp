#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Errors.h"
#include "engine/core/FloatText.h"

namespace engine {
namespace {

bool ByTime(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

// Cubic Hermite on the unit interval, tangents already scaled by the segment length.
double Hermite(double s, double v0, double m0, double v1, double m1) {
    // With values 0 and 1 and both tangents 0, s = 0.25 gives 3 * 0.0625 - 2 * 0.015625 = 0.15625,
    // a slow start. At s = 0 and s = 1 the result is exactly v0 and v1.
    double s2 = s * s;
    double s3 = s2 * s;
    return (2 * s3 - 3 * s2 + 1) * v0 + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * v1 + (s3 - s2) * m1;
}

double Bezier(double u, double p0, double p1, double p2, double p3) {
    double r = 1 - u;
    return r * r * r * p0 + 3 * r * r * u * p1 + 3 * r * u * u * p2 + u * u * u * p3;
}

// Finds u with x(u) = s for the time polynomial x(u) = Bezier(u, 0, a, b, 1). With both weights in
// [0,1] x is non-decreasing, so a bracket always holds the root; Newton is tried first and bisection
// takes over whenever Newton would leave the bracket (a weight of 0 gives a flat start).
double SolveBezierTime(double s, double a, double b) {
    // Starting at u = s is already exact for a = 1/3, b = 2/3, where x(u) equals u.
    double lo = 0.0, hi = 1.0, u = s;
    for (int i = 0; i < 64; ++i) {
        double x = Bezier(u, 0.0, a, b, 1.0) - s;
        if (std::fabs(x) < 1e-12) break;
        // x is the signed error here, so a negative one means the root lies above u. Narrowing the
        // bracket before the step lets Newton's result be checked against it.
        if (x < 0) lo = u;
        else hi = u;
        double r = 1 - u;
        double dx = 3 * r * r * a + 6 * r * u * (b - a) + 3 * u * u * (1 - b);
        // -1 lies outside every bracket, so a zero derivative leads to the midpoint below instead
        // of a division by zero.
        double next = dx > 0 ? u - x / dx : -1.0;
        u = (next > lo && next < hi) ? next : 0.5 * (lo + hi);
        if (hi - lo < 1e-15) break;
    }
    return u;
}

float EvaluateSegment(const Keyframe& k0, const Keyframe& k1, float time) {
    // An infinite tangent on either facing side, of either sign, makes a step: the earlier value
    // holds until the next key's time is reached.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
    // Evaluate picks keys with k0.time <= time < k1.time, so dt is above zero even when the curve
    // has several keys at one time.
    double dt = double(k1.time) - double(k0.time);
    double s = (double(time) - double(k0.time)) / dt;
    // Tangents are slopes per unit of time, so they are multiplied by dt to suit the unit
    // interval: a slope of 2 over a segment of 0.5 becomes 1.
    if (!k0.OutWeighted() && !k1.InWeighted())
        return float(Hermite(s, k0.value, k0.outTangent * dt, k1.value, k1.inTangent * dt));

    // Weighted: control points (t0 + w0·dt, v0 + w0·dt·out0) and (t1 − w1·dt, v1 − w1·dt·in1),
    // solved in normalised time. A side without weighting counts as 1/3, i.e. as Hermite.
    double w0 = k0.OutWeighted() ? std::clamp(double(k0.outWeight), 0.0, 1.0) : 1.0 / 3.0;
    double w1 = k1.InWeighted() ? std::clamp(double(k1.inWeight), 0.0, 1.0) : 1.0 / 3.0;
    // Time and value share the parameter u. It is found from the time polynomial, whose inner
    // points are w0 and 1 - w1, and then used on the value polynomial.
    double u = SolveBezierTime(s, w0, 1.0 - w1);
    // The handle follows the tangent for w0 of the segment: weight 0.5, dt 2 and slope 3 put p1 at
    // 3 above the key's value.
    double p1 = k0.value + w0 * dt * k0.outTangent;
    double p2 = k1.value - w1 * dt * k1.inTangent;
    return float(Bezier(u, k0.value, p1, p2, k1.value));
}

// JSON numbers cannot hold infinity or NaN. Infinities become the strings that ReadNumber accepts
// for tangents; NaN becomes null, which it rejects.
nlohmann::json Number(float f) {
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    if (std::isnan(f)) return nullptr;
    return FloatText::ShortestAsDouble(f);
}

const char* TypeName(const nlohmann::json& j) { return j.type_name(); }

std::string Format(double d) { return FloatText::Shortest(float(d)); }

// Reads one numeric field. Tangents may also be "inf"/"-inf" (a stepped key).
bool ReadNumber(const nlohmann::json& j, const std::string& where, const char* what, bool allowInfinite, float& out,
                std::string& error) {
    // Any other string falls through to the type error below, which quotes it.
    if (allowInfinite && j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "inf" || s == "-inf") {
            out = s == "inf" ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
            return true;
        }
    }
    if (!j.is_number()) {
        error = where + ": " + what + " is not a number (" + TypeName(j) + (j.is_string() ? " " + j.dump() : "") + ")";
        return false;
    }
    double d = j.get<double>();
    if (std::isnan(d)) {
        error = where + ": " + what + " is NaN";
        return false;
    }
    // A json value built in code can hold an infinite number directly, without the string form.
    if (std::isinf(d) && allowInfinite) {
        out = float(d);
        return true;
    }
    // Checked before narrowing, because converting a double beyond float's range is undefined. For
    // example 1e39 is refused, as the largest float is about 3.4e38.
    if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max())) {
        error = where + ": " + what + " is out of range";
        return false;
    }
    out = float(d);
    return true;
}

bool ReadWeight(const nlohmann::json& j, const std::string& where, const char* what, float& out, std::string& error) {
    if (!ReadNumber(j, where, what, false, out, error)) return false;
    // Both ends, 0 and 1, are allowed. On failure the rejected number is already in out, so the
    // caller must discard the key.
    if (out < 0.0f || out > 1.0f) {
        error = where + ": " + what + " " + Format(out) + " is outside 0..1";
        return false;
    }
    return true;
}

bool ReadWeightedMode(const nlohmann::json& j, const std::string& where, WeightedMode& out, std::string& error) {
    static const std::pair<const char*, WeightedMode> NAMES[] = {{"none", WeightedMode::None},
                                                                 {"in", WeightedMode::In},
                                                                 {"out", WeightedMode::Out},
                                                                 {"both", WeightedMode::Both}};
    if (j.is_string()) {
        // Names must match exactly, including case. A value that is not a string reaches the same
        // error as an unknown name.
        for (auto& [name, mode] : NAMES)
            if (j.get_ref<const std::string&>() == name) {
                out = mode;
                return true;
            }
    }
    error = where + ": weightedMode must be \"none\", \"in\", \"out\" or \"both\", got " + j.dump();
    return false;
}

// Must agree with the names in ReadWeightedMode, or a written curve will not read back. A mode
// without a case here would be written as "none".
const char* WeightedModeName(WeightedMode mode) {
    switch (mode) {
    case WeightedMode::In: return "in";
    case WeightedMode::Out: return "out";
    case WeightedMode::Both: return "both";
    default: return "none";
    }
}

// Accepts a four-element array or an object. The array form cannot carry weights, so those and the
// mode keep Keyframe's defaults.
bool ReadKey(const nlohmann::json& j, const std::string& where, Keyframe& key, std::string& error) {
    if (j.is_array()) {
        if (j.size() != 4) {
            error = where + ": expected [time, value, inTangent, outTangent], got " + std::to_string(j.size()) +
                    " element" + (j.size() == 1 ? "" : "s");
            return false;
        }
        // The && chain stops at the first bad element, so its message is not overwritten by a
        // later one.
        return ReadNumber(j[0], where + "/0", "time", false, key.time, error) &&
               ReadNumber(j[1], where + "/1", "value", false, key.value, error) &&
               ReadNumber(j[2], where + "/2", "inTangent", true, key.inTangent, error) &&
               ReadNumber(j[3], where + "/3", "outTangent", true, key.outTangent, error);
    }
    if (!j.is_object()) {
        error = where + ": a key is [time, value, in, out] or an object, got " + TypeName(j);
        return false;
    }
    // Fields may come in any order, and optional ones left out keep Keyframe's defaults.
    for (auto& [name, field] : j.items()) {
        std::string at = where + "/" + name;
        bool ok = true;
        if (name == "time") ok = ReadNumber(field, at, "time", false, key.time, error);
        else if (name == "value") ok = ReadNumber(field, at, "value", false, key.value, error);
        else if (name == "in") ok = ReadNumber(field, at, "in", true, key.inTangent, error);
        else if (name == "out") ok = ReadNumber(field, at, "out", true, key.outTangent, error);
        else if (name == "inWeight") ok = ReadWeight(field, at, "inWeight", key.inWeight, error);
        else if (name == "outWeight") ok = ReadWeight(field, at, "outWeight", key.outWeight, error);
        else if (name == "weightedMode") ok = ReadWeightedMode(field, at, key.weightedMode, error);
        else {
            error = at + ": unknown field (a key has time, value, in, out, inWeight, outWeight, weightedMode)";
            return false;
        }
        if (!ok) return false;
    }
    // Runs after the loop so that a misspelt "tme" is reported as an unknown field rather than as
    // a missing time.
    for (const char* required : {"time", "value"})
        if (!j.contains(required)) {
            error = where + "/" + required + ": missing";
            return false;
        }
    return true;
}

} // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
    // The stable sort keeps keys of equal time in the order given. That order matters: the first
    // ends the segment before, the last starts the one after, which makes a jump.
    std::stable_sort(_keys.begin(), _keys.end(), ByTime);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Equal times would divide by zero in the slope, so the curve becomes a single key with the
    // start value.
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    // Only the tangents facing the segment get the slope; the outer ones go unused, since Evaluate
    // clamps beyond the ends. Linear(0, 0, 2, 6) has slope 3 and gives 1.5 at time 0.5.
    return AnimationCurve({Keyframe(timeStart, valueStart, 0.0f, slope), Keyframe(timeEnd, valueEnd, slope, 0.0f)});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    return AnimationCurve({Keyframe(timeStart, valueStart), Keyframe(timeEnd, valueEnd)});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return Linear(timeStart, value, timeEnd, value);
}

// Gives 0 for a curve without keys, and holds the first or last value outside the key range.
float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0.0f;
    // NaN fails both range checks below and would send upper_bound to the end, where there is no
    // key to read.
    if (std::isnan(time)) return time;
    if (time <= _keys.front().time) return _keys.front().value;
    // A single key is fully covered by these two checks, so the search below has at least two
    // keys.
    if (time >= _keys.back().time) return _keys.back().value;
    // front < time < back, so the key after time exists and is not the first.
    auto next =
        std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    // With keys at 0, 1, 1 and 2, time 1 finds the key at 2 as next, so the second key at 1
    // supplies the value.
    return EvaluateSegment(*(next - 1), *next, time);
}

// Returns the new key's index, or -1 with the curve unchanged if a key already has that time. With
// keys at 0, 1 and 2, adding 1.5 returns 2 and adding 1 returns -1.
int AnimationCurve::AddKey(const Keyframe& key) {
    auto at = std::lower_bound(_keys.begin(), _keys.end(), key, ByTime);
    if (at != _keys.end() && at->time == key.time) return -1;
    // The index is taken before inserting: insert may reallocate and move begin().
    auto index = at - _keys.begin();
    _keys.insert(at, key);
    return int(index);
}

int AnimationCurve::AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }

void AnimationCurve::RemoveKey(size_t index) {
    if (index >= _keys.size()) throw IndexOutOfRange(index, _keys.size());
    // Later keys move down by one, so indices held by a caller past this point no longer match.
    _keys.erase(_keys.begin() + std::ptrdiff_t(index));
}

const Keyframe& AnimationCurve::operator[](size_t index) const {
    if (index >= _keys.size()) throw IndexOutOfRange(index, _keys.size());
    return _keys[index];
}

nlohmann::json AnimationCurve::ToJson() const {
    nlohmann::json keys = nlohmann::json::array();
    for (const Keyframe& k : _keys) {
        // Unweighted keys take the short array form, which drops any stored weights.
        if (k.weightedMode == WeightedMode::None) {
            keys.push_back({Number(k.time), Number(k.value), Number(k.inTangent), Number(k.outTangent)});
            continue;
        }
        // Braces holding only name and value pairs build a JSON object, whereas the plain list
        // above builds an array.
        keys.push_back({{"time", Number(k.time)},
                        {"value", Number(k.value)},
                        {"in", Number(k.inTangent)},
                        {"out", Number(k.outTangent)},
                        {"inWeight", Number(k.inWeight)},
                        {"outWeight", Number(k.outWeight)},
                        {"weightedMode", WeightedModeName(k.weightedMode)}});
    }
    return {{"keys", keys}};
}

std::optional<AnimationCurve> AnimationCurve::FromJson(const nlohmann::json& json, std::string& error) {
    // Cleared first so that text from an earlier call cannot be mistaken for a failure of this
    // one.
    error.clear();
    if (!json.is_object()) {
        error = std::string("/: a curve is an object {\"keys\": [...]}, got ") + TypeName(json);
        return std::nullopt;
    }
    // Checked before the missing "keys" test, so a misspelt name is itself reported.
    for (auto& [name, field] : json.items())
        if (name != "keys") {
            error = "/" + name + ": unknown field (a curve has only \"keys\")";
            return std::nullopt;
        }
    // Indexing a const json object requires the key to exist, so this has to come before the
    // lookup below.
    if (!json.contains("keys")) {
        error = "/keys: missing";
        return std::nullopt;
    }
    const auto& list = json["keys"];
    if (!list.is_array()) {
        error = std::string("/keys: expected an array of keys, got ") + TypeName(list);
        return std::nullopt;
    }
    // An empty list is accepted and gives a curve without keys.
    std::vector<Keyframe> keys;
    keys.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        std::string where = "/keys/" + std::to_string(i);
        Keyframe key;
        if (!ReadKey(list[i], where, key, error)) return std::nullopt;
        // Unsorted input is an error here, although the constructor would sort it. Equal times
        // pass, to allow jumps: 0, 1, 1 is accepted, while 0, 2, 1 fails at /keys/2.
        if (!keys.empty() && key.time < keys.back().time) {
            error = where + ": keys are not sorted by time (" + Format(key.time) + " comes after " +
                    Format(keys.back().time) + ")";
            return std::nullopt;
        }
        keys.push_back(key);
    }
    return AnimationCurve(std::move(keys));
}

// A syntax error is reported by byte position, since there is no JSON path yet; errors in the
// content come from FromJson with their path.
std::optional<AnimationCurve> AnimationCurve::Parse(std::string_view text, std::string& error) {
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        error = "not JSON (parse error at byte " + std::to_string(e.byte) + ")";
        return std::nullopt;
    }
    return FromJson(json, error);
}

bool FieldFromJson(const nlohmann::json& json, AnimationCurve& curve, std::string& error) {
    auto parsed = AnimationCurve::FromJson(json, error);
    if (!parsed) return false;
    curve = std::move(*parsed);
    return true;
}
void FieldToJson(const AnimationCurve& curve, nlohmann::json& out) { out = curve.ToJson(); }

} // namespace engine
