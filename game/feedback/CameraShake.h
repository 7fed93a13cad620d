#pragma once
// Jolts a scene node by a random offset inside a sphere of shakeAmount every frame, for
// cameraShakeDuration seconds of scaled time after SetShake (a new request restarts the run-down;
// shakes do not add up). Idle, it writes the rest position every frame, taken when it is enabled.
//
// Authored fields:
//   camTransform         the node that is shaken; none: this component's own
//   shakeAmount          radius of the offset, units of the node's parent (0.7)
//   decreaseFactor       run-down per second of scaled time (1)
//   cameraShakeDuration  what a request puts into the run-down
#include <random>

#include <glm/glm.hpp>

#include "engine/core/Handle.h"
#include "game/foundation/base/SceneSingleton.h"

namespace engine {
class SceneObject;
} // namespace engine

namespace hoophop {

// A new uniformly random point inside (or on) the unit sphere.
glm::vec3 InsideUnitSphere(std::mt19937& random);

// One frame of a shake, shared by the camera's and the interface's shakers: jolt the node around its
// rest position while time is left, run the time down, and put the node back exactly when it ends.
void ShakeStep(engine::Transform& node, const glm::vec3& originalPos, float& shakeDuration, float shakeAmount,
               float decreaseFactor, std::mt19937& random);

class CameraShake : public SceneSingleton<CameraShake> {
    HH_COMPONENT(CameraShake)
public:
    engine::Handle<engine::SceneObject> camTransform;
    float shakeAmount = 0.7f;
    float decreaseFactor = 1.0f;
    float cameraShakeDuration = 0.0f;

    void SetShake() { shakeDuration = cameraShakeDuration; }
    float ShakeDuration() const { return shakeDuration; }
    const glm::vec3& OriginalPos() const { return originalPos; }

    void VisitFields(engine::FieldVisitor& v) override;
    void DescribeOperations(engine::OperationTable& t) override {
        t.Add("SetShake", [this] { SetShake(); });
    }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;

private:
    float shakeDuration = 0.0f;
    glm::vec3 originalPos{0.0f};
    std::mt19937 _random{0x5eed};
};

} // namespace hoophop
