// Floating text: the pool that doubles when it runs dry, reuse, restarts and facing the camera.
#include <gtest/gtest.h>

#include "engine/core/MathX.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SceneCamera.h"
#include "game/feedback/TextManager.h"
#include "tests/support/GameFixture.h"

namespace hoophop {
namespace {

// The fixture builds a pool of floating labels from one template: a TextPrefab whose tween fades a
// WorldText child. Tests call PlayText on the manager, which takes a free copy from the pool, then
// look at the copies by index. Wiring comes before the first frame, and a label stays taken until
// its tween ends, so the number of frames run between calls decides between reuse and growth.
class FloatingTextTest : public test::GameFixture {
protected:
    FloatingTextTest() {
        auto& scene = engine.GetScene();
        camera.AddComponent<engine::SceneCamera>();
        camera.GetTransform().SetRotation(engine::MathX::Euler({20.0f, 30.0f, 0.0f}));
        auto& poolObject = scene.CreateObject("Texts");
        auto& templ = scene.CreateObject("FloatingText", &poolObject);
        auto& prefab = templ.AddComponent<TextPrefab>();
        auto& tween = templ.AddComponent<engine::TweenPlayer>();
        tween.useUnscaledTime = false;
        engine::Tween rise;
        rise.property = engine::TweenKind::Alpha;
        rise.from = glm::vec4(1.0f);
        rise.to = glm::vec4(0.0f);
        rise.duration = 1.0f;
        tween.tweens = {rise};
        auto& label = scene.CreateObject("Label", &templ).AddComponent<engine::WorldText>();
        // The target must be set before the list is assigned below, so that the stored tween fades
        // this label.
        rise.target = &label.Object();
        tween.tweens = {rise};
        prefab.text = &label;
        prefab.tween = &tween;
        pool = &poolObject.AddComponent<TextPool>();
        pool->prefab = &prefab;
        manager = &scene.CreateObject("TextManager").AddComponent<TextManager>();
        manager->pool = pool;
        // No copy can be made until the pool has its prefab, so the wiring above comes first. The
        // tests count on two copies existing once this constructor returns.
        Frames(1);
    }
    TextPrefab& Copy(size_t i) { return *pool->instantiatedPrefabs.at(i); }

    // Initialised before the constructor body runs, which already adds a component to it and turns
    // it.
    engine::SceneObject& camera = engine.GetScene().CreateObject("Camera");
    TextPool* pool = nullptr;
    TextManager* manager = nullptr;
};

// No frame runs between the calls, so no label finishes and frees its copy. Labels 1 and 2 take
// indices 0 and 1, label 3 grows the pool from 2 to 4 and takes index 2, label 4 takes index 3,
// and label 5 grows it to 8 and takes index 4.
TEST_F(FloatingTextTest, ThePoolDoublesWhenItRunsDryAndANewLabelTakesTheFirstNewCopy) {
    EXPECT_FALSE(pool->prefab->Object().ActiveSelf()) << "the template is never shown";
    ASSERT_EQ(pool->instantiatedPrefabs.size(), 2u);
    EXPECT_FALSE(Copy(0).Object().ActiveSelf()) << "copies of the inactive template start inactive";
    manager->PlayText("1", {0, 0, 0}, 40);
    manager->PlayText("2", {0, 0, 0}, 40);
    EXPECT_EQ(pool->instantiatedPrefabs.size(), 2u);
    manager->PlayText("3", {0, 1, 0}, 40);
    ASSERT_EQ(pool->instantiatedPrefabs.size(), 4u);
    EXPECT_EQ(pool->poolsize, 4);
    EXPECT_EQ(Copy(2).text->text, "3");
    EXPECT_FALSE(Copy(3).IsAvailable() && Copy(3).Object().ActiveSelf());
    manager->PlayText("4", {0, 0, 0}, 40);
    manager->PlayText("5", {0, 0, 0}, 40);
    EXPECT_EQ(pool->instantiatedPrefabs.size(), 8u);
    EXPECT_EQ(pool->poolsize, 8);
    EXPECT_EQ(Copy(4).text->text, "5");
}

// 70 frames at 60 a second are about 1.17 s, enough to end the tween with alpha at 0. The second
// PlayText must therefore bring back both the clock and the alpha, with no frame in between to
// help.
TEST_F(FloatingTextTest, AFinishedLabelIsReusedWhileStillActiveAndALabelRestartsItsTween) {
    manager->PlayText("first", {1, 2, 3}, 40);
    EXPECT_EQ(Copy(0).GetTransform().Position(), glm::vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(Copy(0).text->fontSize, 40.0f);
    Frames(70); // the 1 s tween is over
    EXPECT_TRUE(Copy(0).Object().ActiveSelf()) << "never switched off by the pool";
    EXPECT_TRUE(Copy(0).IsAvailable());
    manager->PlayText("again", {0, 0, 0}, 50);
    EXPECT_EQ(Copy(0).text->text, "again");
    EXPECT_EQ(Copy(0).tween->CurrentTime(), 0.0f) << "from the start";
    EXPECT_FLOAT_EQ(Copy(0).text->color.a, 1.0f);
    EXPECT_EQ(pool->instantiatedPrefabs.size(), 2u);
}

// The first check comes before any frame, so PlayText itself must leave the label aligned. After
// the camera turns, one frame has to bring it round again. Comparing forward vectors means the
// label shares the camera's direction rather than pointing at its position.
TEST_F(FloatingTextTest, ALabelTurnsWithTheCameraEveryFrame) {
    manager->PlayText("x", {0, 0, 0}, 40);
    auto forward = [&] { return Copy(0).GetTransform().Forward(); };
    EXPECT_LT(glm::length(forward() - camera.GetTransform().Forward()), 1e-4f);
    camera.GetTransform().SetRotation(engine::MathX::Euler({-10.0f, 140.0f, 0.0f}));
    Frames(1);
    EXPECT_LT(glm::length(forward() - camera.GetTransform().Forward()), 1e-4f);
}

} // namespace
} // namespace hoophop
