// The animation controller's reset to defaults and the particle effect played at a point.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/foundation/helpers/ExtensionMethods.h"
#include "tests/support/GameFixture.h"

using namespace hoophop;

namespace {

struct ExtensionMethodsTest : test::GameFixture {};

TEST_F(ExtensionMethodsTest, ResetParametersRestoresFloatsIntsAndBoolsAndLeavesTriggers) {
    auto& o = engine.GetScene().CreateObject("Hand");
    o.SetActive(false); // the parameters are authored before the controller's creation
    auto& fresh = o.AddComponent<engine::Animator>();
    using T = engine::AnimatorParameterType;
    // Each row gives a name, a type and then a float, an int and a bool default. The type decides
    // which default counts: 0.5 for Speed, true for Holding, 2 for Hits.
    fresh.parameters = {{"Speed", T::Float, 0.5f, 0, false},
                        {"Throw", T::Trigger, 0, 0, false},
                        {"Holding", T::Bool, 0, 0, true},
                        {"Hits", T::Int, 0, 2, false}};
    o.SetActive(true);
    // Activation and one frame come before the setters, so the values below change a controller
    // that already exists.
    Frames(1);
    int speed = engine::Animator::StringToHash("Speed"), hold = engine::Animator::StringToHash("Holding"),
        hits = engine::Animator::StringToHash("Hits"), shoot = engine::Animator::StringToHash("Throw");
    // Each value is moved off its default first (0.5 to 3, true to false, 2 to 7), otherwise a
    // reset that did nothing would pass.
    fresh.SetFloat(speed, 3.0f);
    fresh.SetBool(hold, false);
    fresh.SetInt(hits, 7);
    fresh.SetTrigger(shoot);
    ExtensionMethods::ResetParameters(fresh);
    EXPECT_FLOAT_EQ(fresh.GetFloat(speed), 0.5f);
    EXPECT_TRUE(fresh.GetBool(hold));
    EXPECT_EQ(fresh.GetInt(hits), 2);
    EXPECT_TRUE(fresh.GetTrigger(shoot)) << "a set trigger stays set";
}

TEST_F(ExtensionMethodsTest, PlayAtPositionMovesTheEffectStartsItAndHandsItBack) {
    auto& parent = engine.GetScene().CreateObject("Level");
    // The offset parent tells world from local placement: writing {1, 2, 3} as a local position
    // would put the effect at {11, 2, 3}.
    parent.GetTransform().SetPosition({10, 0, 0});
    auto& o = engine.GetScene().CreateObject("Burst", &parent);
    auto& effect = o.AddComponent<engine::ParticleSystem>();
    Frames(1);
    // The count is compared as a difference, so a start during the frame above does not disturb
    // the result.
    int plays = effect.PlayCount();
    engine::ParticleSystem& same = ExtensionMethods::PlayAtPosition(effect, {1, 2, 3});
    EXPECT_EQ(&same, &effect);
    EXPECT_EQ(o.GetTransform().Position(), glm::vec3(1, 2, 3)) << "a world position, whatever the parent";
    EXPECT_EQ(effect.PlayCount(), plays + 1);
}

} // namespace
