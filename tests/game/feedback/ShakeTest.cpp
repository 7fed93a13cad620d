// The shakers and the look-at camera.
#include <gtest/gtest.h>

#include "engine/core/MathX.h"
#include "engine/core/SceneObject.h"
#include "game/feedback/CameraShake.h"
#include "game/feedback/CameraShakeReceiver.h"
#include "game/feedback/CameraShakeUI.h"
#include "game/feedback/TrainCamera.h"
#include "tests/support/GameFixture.h"

namespace hoophop {
namespace {

// No component is zero, so a node put back at the origin instead of its rest position would be
// noticed.
const glm::vec3 REST{1.0f, 2.0f, 3.0f};

// Each test adds a shaker to the inactive node, sets its fields and only then activates it.
// Displacement is measured from REST, often with exact equality, so a finished shake must put back
// the very same position and not one that is merely close.
class ShakeTest : public test::GameFixture {
protected:
    engine::SceneObject& node = [this]() -> engine::SceneObject& {
        auto& o = engine.GetScene().CreateObject("Camera", nullptr, false);
        o.GetTransform().SetLocalPosition(REST);
        return o;
    }();
    glm::vec3 Offset() const { return node.GetTransform().LocalPosition() - REST; }
};

// While idle, the shaker has to undo an outside move within one frame. The request then goes
// through a relay on another object, and counting the frames with a non-zero offset gives the
// length of the shake: 0.5 s times 60 is 30 frames.
TEST_F(ShakeTest, IdleTheNodeStaysExactlyAtRestAndASetShakeRunsDownToIt) {
    auto& shake = node.AddComponent<CameraShake>();
    shake.cameraShakeDuration = 0.5f;
    node.SetActive(true);
    for (int i = 0; i < 10; ++i) {
        node.GetTransform().SetLocalPosition(REST + glm::vec3(5.0f)); // someone else moves it
        Frames(1);
        EXPECT_EQ(node.GetTransform().LocalPosition(), REST) << "frame " << i;
    }
    CameraShakeReceiver& receiver = engine.GetScene().CreateObject("Relay").AddComponent<CameraShakeReceiver>();
    receiver.DoCameraShake();
    int shaking = 0;
    float largest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        float d = glm::length(Offset());
        largest = std::max(largest, d);
        if (d > 0.0f) ++shaking;
        EXPECT_LE(d, 0.7f + 1e-5f);
    }
    EXPECT_NEAR(shaking, 30, 1) << "0.5 s of scaled time at 60 frames a second";
    // Without this lower bound, a shake too faint to see would still pass the upper limit in the
    // loop.
    EXPECT_GT(largest, 0.3f);
    EXPECT_EQ(node.GetTransform().LocalPosition(), REST);
}

// After 20 frames about 0.17 s is left, and the second request sets it back to 0.5 s. The first
// request alone would have ended at frame 30, so movement at frame 49 proves the restart. Three
// more frames make 32 since the second request, just past its 30.
TEST_F(ShakeTest, ASecondRequestRestartsTheRunDown) {
    auto& shake = node.AddComponent<CameraShake>();
    shake.cameraShakeDuration = 0.5f;
    node.SetActive(true);
    shake.SetShake();
    Frames(20);
    shake.SetShake();
    EXPECT_FLOAT_EQ(shake.ShakeDuration(), 0.5f);
    Frames(29);
    EXPECT_NE(node.GetTransform().LocalPosition(), REST) << "still shaking 49 frames after the first request";
    Frames(3);
    EXPECT_EQ(node.GetTransform().LocalPosition(), REST);
}

// The remaining time falls by scaled time, which stands still at scale 0, so 100 frames take
// nothing off the 0.2 s while the node keeps moving.
TEST_F(ShakeTest, AtTimeScaleZeroAShakeGoesOnAndNeverRunsDown) {
    auto& shake = node.AddComponent<CameraShake>();
    shake.cameraShakeDuration = 0.2f;
    node.SetActive(true);
    shake.SetShake();
    engine.GetTime().setTimeScale(0.0f);
    Frames(100);
    EXPECT_FLOAT_EQ(shake.ShakeDuration(), 0.2f);
    EXPECT_NE(node.GetTransform().LocalPosition(), REST);
}

// The amount sets the speed of the run-down: 0.7 / 5 = 0.14 a second, so 0.2 s lasts 0.2 / 0.14,
// about 86 frames. An amount of 0 gives a speed of 0, and the duration stays at 0.3 for good.
TEST_F(ShakeTest, PresetsRunDownAtAFifthOfTheirAmount) {
    auto& ui = node.AddComponent<CameraShakeUI>();
    ui.bigShakeAmount = 0.7f;
    ui.bigShakeDuration = 0.2f;
    ui.smallShakeAmount = 0.0f;
    ui.smallShakeDuration = 0.3f;
    node.SetActive(true);
    ui.SetBigShake();
    EXPECT_FLOAT_EQ(ui.DecreaseFactor(), 0.14f);
    int frames = 0;
    // The frame limit turns a shake that never ends into a failed check instead of a hang.
    while (ui.ShakeDuration() > 0.0f && frames < 1000) {
        Frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames / 60.0f, 0.2f / 0.14f, 1.5f / 60.0f) << "about 1.43 s";
    ui.SetSmallShake();
    Frames(200);
    EXPECT_FLOAT_EQ(ui.ShakeDuration(), 0.3f) << "amount 0 never runs down";
    EXPECT_EQ(node.GetTransform().LocalPosition(), REST) << "and moves nothing";
}

TEST_F(ShakeTest, WithoutACameraShakeTheRelayFails) {
    auto& receiver = engine.GetScene().CreateObject("Relay").AddComponent<CameraShakeReceiver>();
    EXPECT_THROW(receiver.DoCameraShake(), engine::EmptyOptional);
}

// The eye is at the origin, so the aim point (10, 0, 10) lies 45 degrees to the side. Each frame
// closes 1/60 of what is left, which multiplies the angle by 59/60; at time scale 0 the share is 0
// and the angle holds.
TEST_F(ShakeTest, TrainCameraClosesItsShareOfTheAngleEachFrameAndStopsAtScaleZero) {
    auto& target = engine.GetScene().CreateObject("Target");
    target.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    auto& camera = engine.GetScene().CreateObject("Eye", nullptr, false);
    auto& train = camera.AddComponent<TrainCamera>();
    train.target = &target;
    train.offset = {0.0f, 0.0f, 10.0f}; // along the target's forward: the aim point is (10, 0, 10)
    camera.SetActive(true);
    glm::quat wanted = engine::MathX::LookRotation(glm::vec3(10, 0, 10));
    auto angle = [&] { return engine::MathX::Angle(camera.GetTransform().Rotation(), wanted); };
    Frames(1);
    for (int i = 0; i < 5; ++i) {
        float before = angle();
        Frames(1);
        EXPECT_NEAR(angle(), before * (1.0f - 1.0f / 60.0f), 0.01f) << "frame " << i;
    }
    engine.GetTime().setTimeScale(0.0f);
    float held = angle();
    Frames(10);
    EXPECT_FLOAT_EQ(angle(), held);
}

} // namespace
} // namespace hoophop
