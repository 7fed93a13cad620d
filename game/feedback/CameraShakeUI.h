#pragma once
// Two shake presets for one node: a big and a small shake, each with its own radius and length.
// A preset runs down at amount / 5 per second of scaled time, so it lasts 5 x duration / amount
// seconds (a big shake of 0.7 and 0.2 lasts about 1.43 s); a preset of amount 0 moves nothing
// and never runs down.
//
// Authored fields:
//   camTransform                          the node that is shaken; none: this component's own
//   bigShakeAmount, bigShakeDuration      the big preset (0.7, 0)
//   smallShakeAmount, smallShakeDuration  the small preset (0.7, 0)
#include <random>

#include <glm/glm.hpp>

#include "engine/core/Handle.h"
#include "game/foundation/base/SceneSingleton.h"

namespace engine {
class SceneObject;
} // namespace engine

namespace hoophop {

class CameraShakeUI : public SceneSingleton<CameraShakeUI> {
    HH_COMPONENT(CameraShakeUI)
public:
    engine::Handle<engine::SceneObject> camTransform;
    float bigShakeAmount = 0.7f;
    float bigShakeDuration = 0.0f;
    float smallShakeAmount = 0.7f;
    float smallShakeDuration = 0.0f;

    void SetBigShake() { Start(bigShakeDuration, bigShakeAmount); }
    void SetSmallShake() { Start(smallShakeDuration, smallShakeAmount); }
    float ShakeDuration() const { return shakeDuration; }
    float DecreaseFactor() const { return decreaseFactor; }
    const glm::vec3& OriginalPos() const { return originalPos; }

    void VisitFields(engine::FieldVisitor& v) override;
    void DescribeOperations(engine::OperationTable& t) override {
        t.Add("SetBigShake", [this] { SetBigShake(); });
        t.Add("SetSmallShake", [this] { SetSmallShake(); });
    }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;

private:
    void Start(float duration, float amount) {
        shakeDuration = duration;
        shakeAmount = amount;
        decreaseFactor = amount / 5.0f;
    }

    float shakeDuration = 0.0f;
    float shakeAmount = 0.7f;
    float decreaseFactor = 1.0f;
    glm::vec3 originalPos{0.0f};
    std::mt19937 _random{0x5eed};
};

} // namespace hoophop
