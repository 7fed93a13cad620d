// Camera maths, headless: left-handed y-up world, camera looking along its +z, screen pixels from
// the bottom-left.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "RenderTestSupport.h"
#include "engine/core/SceneObject.h"
#include "engine/loop/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/SceneCamera.h"

namespace engine {
namespace {

using test::Pitch;
using test::Yaw;

float DistanceToRay(const Ray& ray, const glm::vec3& p) {
    glm::vec3 d = p - ray.origin;
    return glm::length(d - ray.direction * glm::dot(d, ray.direction));
}

TEST(CameraTest, LooksAlongPlusZWithRightOnPlusX) {
    Camera cam;
    EXPECT_EQ(cam.Forward(), glm::vec3(0, 0, 1));
    // A quarter turn about +y turns forward onto +x and right onto -z in a left-handed world.
    cam.rotation = Yaw(90.0f);
    EXPECT_NEAR(glm::distance(cam.Forward(), glm::vec3(1, 0, 0)), 0.0f, 1e-6f);
    EXPECT_NEAR(glm::distance(cam.Right(), glm::vec3(0, 0, -1)), 0.0f, 1e-6f);
}

TEST(CameraTest, ViewportPointIsFromTheBottomLeftWithDepthAlongTheViewAxis) {
    Camera cam;
    cam.position = {1, 2, -10};
    const float aspect = 540.0f / 960.0f;
    struct Case {
        glm::vec3 world;
        bool right, above;
    } cases[] = {
        {{3, 4, 0}, true, true}, {{-1, 4, 0}, false, true}, {{3, 0, 0}, true, false}, {{-1, 0, 0}, false, false}};
    for (const auto& c : cases) {
        glm::vec3 v = cam.WorldToViewportPoint(c.world, aspect);
        EXPECT_EQ(v.x > 0.5f, c.right) << c.world.x;
        EXPECT_EQ(v.y > 0.5f, c.above) << c.world.y;
        EXPECT_NEAR(v.z, 10.0f, 1e-4f);
    }
    EXPECT_NEAR(glm::distance(cam.WorldToViewportPoint({1, 2, 5}, aspect), glm::vec3(0.5f, 0.5f, 15.0f)), 0.0f, 1e-5f);
    // The top edge of the view at distance d is at height d * tan(fov / 2).
    float top = 2.0f + 10.0f * std::tan(glm::radians(30.0f));
    EXPECT_NEAR(cam.WorldToViewportPoint({1, top, 0}, aspect).y, 1.0f, 1e-5f);
    EXPECT_LT(cam.WorldToViewportPoint({1, 2, -20}, aspect).z, 0.0f) << "behind the camera";
}

TEST(CameraTest, ScreenRayThroughAProjectedPointPassesThroughIt) {
    const glm::vec2 screen(540, 960);
    struct Case {
        glm::vec3 position;
        glm::quat rotation;
        float fov;
        glm::vec3 target;
    } cases[] = {
        {{0, 0, 0}, glm::quat(1, 0, 0, 0), 60.0f, {0.5f, -1.0f, 6.0f}},
        {{0, 8, -6}, Pitch(40.0f), 50.0f, {2.0f, 0.5f, 3.0f}},
        {{3, 1, 2}, Yaw(-120.0f) * Pitch(10.0f), 75.0f, {-4.0f, 0.0f, -1.0f}},
    };
    for (const auto& c : cases) {
        Camera cam;
        cam.position = c.position;
        cam.rotation = c.rotation;
        cam.fieldOfView = c.fov;
        glm::vec3 px = cam.WorldToScreenPoint(c.target, screen);
        ASSERT_GT(px.z, 0.0f);
        ASSERT_TRUE(px.x > 0 && px.x < screen.x && px.y > 0 && px.y < screen.y) << "target off screen";
        Ray ray = cam.ScreenPointToRay(glm::vec2(px), screen);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        EXPECT_LT(DistanceToRay(ray, c.target), 1e-3f);
        EXPECT_GT(glm::dot(c.target - ray.origin, ray.direction), 0.0f) << "the target is ahead of the ray";
        // The ray starts on the near plane.
        EXPECT_NEAR(glm::dot(ray.origin - cam.position, cam.Forward()), cam.nearClip, 1e-5f);
    }
}

TEST(CameraTest, ScreenCornersRayAlongTheFrustumEdges) {
    Camera cam;
    cam.fieldOfView = 90.0f;
    Ray bottomLeft = cam.ScreenPointToRay({0, 0}, {200, 100});
    // 90 degrees vertical: the edge rays leave at 45 degrees; aspect 2 doubles the sideways spread.
    EXPECT_NEAR(bottomLeft.direction.y / bottomLeft.direction.z, -1.0f, 1e-5f);
    EXPECT_NEAR(bottomLeft.direction.x / bottomLeft.direction.z, -2.0f, 1e-5f);
    Ray centre = cam.ScreenPointToRay({100, 50}, {200, 100});
    EXPECT_NEAR(glm::distance(centre.direction, glm::vec3(0, 0, 1)), 0.0f, 1e-6f);
}

TEST(CameraTest, ProjectionPutsNearAndFarAtTheEdgesOfGlDepth) {
    Camera cam;
    cam.nearClip = 0.5f;
    cam.farClip = 100.0f;
    glm::mat4 vp = cam.ViewProjection(1.0f);
    glm::vec4 n = vp * glm::vec4(0, 0, 0.5f, 1), f = vp * glm::vec4(0, 0, 100.0f, 1);
    EXPECT_NEAR(n.z / n.w, -1.0f, 1e-5f);
    EXPECT_NEAR(f.z / f.w, 1.0f, 1e-4f);
    EXPECT_GT(n.w, 0.0f) << "points ahead (+z) must have positive w";
}

} // namespace
} // namespace engine

namespace engine {
namespace {

// The main camera is kept between lookups; each change that decides it must be seen at once.
TEST(SceneCameraTest, TheMainCameraFollowsTagsEnablingActivationAndDestruction) {
    Engine e;
    Scene& scene = e.GetScene();
    SceneCamera& first = scene.CreateObject("First").AddComponent<SceneCamera>();
    SceneCamera& second = scene.CreateObject("Second").AddComponent<SceneCamera>();
    e.Frame();
    EXPECT_EQ(SceneCamera::Main(), &first) << "untagged: the first camera";

    second.Object().SetTag("MainCamera"); // tagged after both have started
    EXPECT_EQ(SceneCamera::Main(), &second);
    second.SetEnabled(false);
    EXPECT_EQ(SceneCamera::Main(), &first) << "a disabled camera is never the main one";
    second.SetEnabled(true);
    EXPECT_EQ(SceneCamera::Main(), &second);
    second.Object().SetActive(false);
    EXPECT_EQ(SceneCamera::Main(), &first);
    second.Object().SetActive(true);
    EXPECT_EQ(SceneCamera::Main(), &second);

    SceneObject& rig = scene.CreateObject("Rig");
    SceneCamera& third = scene.CreateObject("Third", &rig).AddComponent<SceneCamera>();
    third.Object().SetTag("MainCamera");
    EXPECT_EQ(SceneCamera::Main(), &second) << "the first tagged camera in creation order";
    scene.Destroy(second.Object());
    e.Frame();
    EXPECT_EQ(SceneCamera::Main(), &third);
    rig.SetActive(false); // the parent's activation decides too
    EXPECT_EQ(SceneCamera::Main(), &first);

    Scene other; // another scene's answer is its own
    EXPECT_EQ(SceneCamera::MainIn(other), nullptr);
    EXPECT_EQ(SceneCamera::MainIn(scene), &first);
}

} // namespace
} // namespace engine
