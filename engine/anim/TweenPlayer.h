#pragma once
// Authored tweens of one scene object (or of targets it names): local position, anchored
// position, scale, rotation, colour and alpha. Each tween has a start and end value, a duration,
// a delay, an easing curve over 0..1 (linear when it has no keys) and a loop mode.
//
// Authored fields:
//   tweens            the tweens, played together
//   playOnEnable      start playing from time 0 whenever the object is enabled
//   useUnscaledTime   run on unscaled time (interface) or on scaled time (the world)
// Per tween: property (what it moves: LocalPosition, AnchoredPosition, Scale, Rotation, Color or
// Alpha; files from before call it "kind"), from, to, duration (s), delay (s), curve, loop (Once,
// Loop or PingPong), target (none: this object).
#include <glm/glm.hpp>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/FieldInfo.h"
#include "engine/core/Handle.h"

namespace engine {

class SceneObject;

enum class TweenKind { LocalPosition = 0, AnchoredPosition = 1, Scale = 2, Rotation = 3, Color = 4, Alpha = 5 };
enum class TweenLoop { Once = 0, Loop = 1, PingPong = 2 };
inline std::span<const EnumName> FieldEnumNames(TweenKind) {
    static constexpr EnumName names[] = {
        {0, "LocalPosition"}, {1, "AnchoredPosition"}, {2, "Scale"}, {3, "Rotation"}, {4, "Color"}, {5, "Alpha"}};
    return names;
}
inline std::span<const EnumName> FieldEnumNames(TweenLoop) {
    static constexpr EnumName names[] = {{0, "Once"}, {1, "Loop"}, {2, "PingPong"}};
    return names;
}

struct Tween {
    TweenKind property = TweenKind::LocalPosition;
    glm::vec4 from{0.0f}; // rotation: Euler degrees; alpha: x
    glm::vec4 to{0.0f};
    float duration = 0.3f;
    float delay = 0.0f;
    AnimationCurve curve;
    TweenLoop loop = TweenLoop::Once;
    Handle<SceneObject> target;

    void VisitFields(FieldVisitor& v);
    // The eased progress 0..1 at a time measured from the player's start.
    float Progress(float time) const;
    // Whether the tween has reached its end (never, for looping tweens).
    bool Finished(float time) const { return loop == TweenLoop::Once && time >= delay + duration; }
};

class TweenPlayer : public Component {
    HH_COMPONENT(TweenPlayer)
public:
    std::vector<Tween> tweens;
    bool playOnEnable = false;
    bool useUnscaledTime = true;

    // Puts every tween at its value for `time` at once.
    void SetTime(float time);
    // Plays forwards from the current time.
    void Play();
    // Plays backwards towards the start.
    void Rewind();
    void Stop() { _direction = 0; }
    bool IsPlaying() const { return _direction != 0; }
    float CurrentTime() const { return _time; }
    // The player's time after `seconds` more of play in its direction (now, when stopped).
    float TimeAfter(float seconds) const { return _time + static_cast<float>(_direction) * seconds; }
    // Re-aims the start and end of the first tween.
    void SetStartEnd(const glm::vec4& from, const glm::vec4& to);
    void SetStartEnd(const glm::vec3& from, const glm::vec3& to) { SetStartEnd(glm::vec4(from, 0), glm::vec4(to, 0)); }
    // The value the first tween would give at a time, without applying it.
    glm::vec4 ValueAt(size_t tween, float time) const;

    void VisitFields(FieldVisitor& v) override;
    void DescribeOperations(OperationTable& t) override;

protected:
    void OnEnable() override;
    void OnUpdate() override;

private:
    void Apply(const Tween& tween, float time);
    void ApplyAll(float time);
    float Length() const;

    float _time = 0.0f;
    int _direction = 0;
};

} // namespace engine
