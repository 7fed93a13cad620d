// The live scene drawn through its own camera, off-screen, checked by reading pixels back.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <glm/gtc/quaternion.hpp>

#include "OffscreenGl.h"
#include "RenderTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/loop/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SceneCamera.h"
#include "engine/render/SceneLight.h"
#include "engine/render/SceneRenderer.h"

namespace engine {
namespace {

using test::NearRgb;
using test::RedDominant;

glm::u8vec4 Px(const glm::vec4& c) { return glm::u8vec4(glm::round(c * 255.0f)); }

// Fixture whose tests fill the engine's scene with AddMesh and AddCamera, draw it with Render and
// look up pixels with Pixel. The renderer and the window come from the OffscreenGl base.
class SceneRendererTest : public test::OffscreenGl {
protected:
    Scene& GetScene() { return engine.GetScene(); }
    // The reference returned points into the scene, so a test can go on changing the renderer, or
    // its object through Object(), until that object is destroyed or the scene is unloaded.
    MeshRenderer& AddMesh(const char* name, PrimitiveMesh kind, glm::vec3 position, glm::vec4 colour) {
        auto& o = GetScene().CreateObject(name);
        o.GetTransform().SetLocalPosition(position);
        auto& mr = o.AddComponent<MeshRenderer>();
        // The mesh is kept as a plain int, which is why a test can later store a number that names
        // no mesh.
        mr.mesh = static_cast<int>(kind);
        mr.color = colour;
        return mr;
    }
    SceneCamera& AddCamera(glm::vec3 position, glm::quat rotation, glm::vec4 clear) {
        auto& o = GetScene().CreateObject("Main Camera");
        o.SetTag("MainCamera");
        o.GetTransform().SetLocalPosition(position);
        // Quaternions here are written w first, so the glm::quat(1, 0, 0, 0) the tests pass is no
        // rotation: the camera looks along +z.
        o.GetTransform().SetLocalRotation(rotation);
        auto& cam = o.AddComponent<SceneCamera>();
        cam.clearColor = clear;
        return cam;
    }
    // The order matters: EndFrame finishes the drawing, and the pixels are read before
    // SwapBuffers, since the back buffer's content is undefined after a swap. The caller makes the
    // SceneRenderer, so a test can draw several frames with the same one.
    Screenshot Render(SceneRenderer& sr) {
        sr.DrawScene(GetScene());
        renderer->EndFrame();
        Screenshot shot = Screenshot::ReadPixels();
        window->SwapBuffers();
        return shot;
    }
    // Where a world point shows on this screen, as game code would ask the camera.
    static glm::ivec2 Pixel(const SceneCamera& cam, glm::vec3 world) {
        // Drops the depth and cuts the position down to whole pixels. The y counts up from the
        // bottom, so results go to AtFromBottom.
        return glm::ivec2(glm::vec2(cam.WorldToScreenPoint(world)));
    }

    // GoogleTest builds a new fixture for each test, so each starts with its own engine and scene.
    Engine engine;
};

TEST_F(SceneRendererTest, ARedBoxShowsAtItsProjectedPixelThroughTheSceneCamera) {
    const glm::vec4 sky(0.1f, 0.2f, 0.3f, 1.0f);
    // A camera up and to the side, turned to look at the box.
    auto& cam = AddCamera({2, 3, -6}, glm::quat(1, 0, 0, 0), sky);
    // Aimed at the box's own centre, which must then project to the middle column: 540 / 2 = 270.
    cam.GetTransform().LookAt({1, 0.5f, 2});
    AddMesh("Box", PrimitiveMesh::Box, {1, 0.5f, 2}, {1, 0, 0, 1});
    // Neither a disabled renderer nor one on an inactive object draws.
    AddMesh("Off", PrimitiveMesh::Box, {-1.5f, 0.5f, 2}, {0, 1, 0, 1}).SetEnabled(false);
    AddMesh("Hidden", PrimitiveMesh::Box, {3.5f, 0.5f, 2}, {0, 0, 1, 1}).Object().SetActive(false);

    SceneRenderer sr(*renderer);
    Screenshot shot = Render(sr);
    ASSERT_EQ(shot.Width(), 540);
    glm::ivec2 box = Pixel(cam, {1, 0.5f, 2});
    EXPECT_NEAR(box.x, 270, 2) << "looked at, so in the middle";
    EXPECT_TRUE(RedDominant(shot.AtFromBottom(box.x, box.y))) << glm::ivec4(shot.AtFromBottom(box.x, box.y)).r;
    EXPECT_TRUE(NearRgb(shot.AtFromBottom(5, 5), Px(sky))) << "cleared to the camera's colour";
    // These are the centres of the two boxes that must not draw. Had either been drawn, its green
    // or blue would cover the sky here.
    for (glm::vec3 p : {glm::vec3(-1.5f, 0.5f, 2), glm::vec3(3.5f, 0.5f, 2)}) {
        glm::ivec2 at = Pixel(cam, p);
        EXPECT_TRUE(NearRgb(shot.AtFromBottom(at.x, at.y), Px(sky)));
    }
    // One of the three mesh renderers in the scene reaches the renderer. The pixel checks alone
    // would miss a box submitted but not visible.
    EXPECT_EQ(renderer->Stats().meshInstances, 1);
    EXPECT_EQ(sr.FrameCamera().position, glm::vec3(2, 3, -6));
}

// The renderer keeps its list of what to draw between frames: each change to the scene shows in
// the next picture.
TEST_F(SceneRendererTest, EachFrameDrawsWhatTheSceneHoldsNow) {
    auto& cam = AddCamera({0, 0, -6}, glm::quat(1, 0, 0, 0), {0, 0, 0, 1});
    // Both references are kept because the steps below change these same objects between frames.
    MeshRenderer& box = AddMesh("Box", PrimitiveMesh::Box, {0, 0, 0}, {1, 0, 0, 1});
    MeshRenderer& hidden = AddMesh("Hidden", PrimitiveMesh::Box, {0, 2, 0}, {0, 1, 0, 1});
    hidden.Object().SetActive(false);
    // One SceneRenderer serves all the steps. A new one for each frame would have no list to carry
    // over, and a stale list would go unnoticed.
    SceneRenderer sr(*renderer);
    // The steps build on one another, so their order fixes the counts: 1 box, 2 with the sphere, 3
    // with the hidden box, 2 without the first box, 3 with it back, 2 once the hidden one is
    // destroyed. After that last step the hidden reference must not be used.
    struct Step {
        const char* name;
        std::function<void()> change;
        int drawn;
    } steps[] = {
        {"as built", [] {}, 1},
        {"a mesh added",
         [&] {
             AddMesh("Added", PrimitiveMesh::Sphere, {2, 0, 0}, {0, 0, 1, 1});
         },
         2},
        {"an object activated", [&] { hidden.Object().SetActive(true); }, 3},
        {"a renderer disabled", [&] { box.SetEnabled(false); }, 2},
        {"the renderer enabled again", [&] { box.SetEnabled(true); }, 3},
        {"an object destroyed", [&] { GetScene().DestroyImmediate(hidden.Object()); }, 2},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        Render(sr);
        EXPECT_EQ(renderer->Stats().meshInstances, step.drawn);
    }
    // A mesh that moves is drawn where it is now.
    box.GetTransform().SetLocalPosition({-1.1f, 0, 0});
    Screenshot shot = Render(sr);
    // The box is one unit wide, so at x = -1.1 it spans -1.6 to -0.6. That leaves its old centre
    // at x = 0 uncovered, and the red must be gone from there.
    glm::ivec2 at = Pixel(cam, {-1.1f, 0, 0});
    EXPECT_TRUE(RedDominant(shot.AtFromBottom(at.x, at.y)));
    glm::ivec2 was = Pixel(cam, {0, 0, 0});
    EXPECT_FALSE(RedDominant(shot.AtFromBottom(was.x, was.y)));
}

TEST_F(SceneRendererTest, WithoutACameraTheFrameIsTheDefaultBackground) {
    AddMesh("Box", PrimitiveMesh::Box, {0, 0, 5}, {1, 0, 0, 1});
    // White, so that the corner pixel would show it if this camera were still used.
    auto& offCam = AddCamera({0, 0, -5}, glm::quat(1, 0, 0, 0), {1, 1, 1, 1});
    offCam.SetEnabled(false); // a disabled camera is no camera
    SceneRenderer sr(*renderer);
    Screenshot shot = Render(sr);
    EXPECT_TRUE(NearRgb(shot.AtFromBottom(5, 5), Px(SceneRenderer::DEFAULT_CLEAR)));
    // Seen from the origin along +z, the box ahead still fills the middle.
    EXPECT_TRUE(RedDominant(shot.AtFromBottom(270, 480)));
}

TEST_F(SceneRendererTest, TheNewestActiveSceneLightLightsTheSceneElseTheAppsLight) {
    auto& cam = AddCamera({0, 0, -6}, glm::quat(1, 0, 0, 0), {0, 0, 0, 1});
    cam.GetTransform().LookAt({0, 0, 0});
    AddMesh("Box", PrimitiveMesh::Box, {0, 0, 0}, {1, 1, 1, 1});
    // Adds a light at full strength with a chosen colour and ambient. Creation order counts: of
    // the enabled lights, the one made last is used.
    auto addLight = [&](const char* name, glm::vec3 colour, glm::vec3 ambient) -> SceneLight& {
        auto& light = GetScene().CreateObject(name).AddComponent<SceneLight>();
        light.direction = {0, 0, 3}; // towards the face the camera sees; any length
        light.color = colour;
        light.intensity = 1.0f;
        light.ambient = ambient;
        return light;
    };
    // Handed to the SceneRenderer as the light to fall back on when the scene has none. It is
    // declared first and so outlives the renderer that was given it.
    DirectionalLight appLight;
    SceneRenderer sr(*renderer, appLight);
    // The camera stands at z = -6 and the unit box reaches from -0.5 to 0.5, so this is the middle
    // of the face turned towards it.
    const glm::ivec2 centre = Pixel(cam, {0, 0, -0.5f});
    // Widened to ints so that a failed check prints numbers rather than characters.
    auto at = [&](Screenshot& shot) { return glm::ivec4(shot.AtFromBottom(centre.x, centre.y)); };

    Screenshot plain = Render(sr);
    EXPECT_GT(at(plain).g, 150) << "the app's own white light";

    // The scene file's light, then a level's made after it: the level's lights the scene.
    addLight("SceneFileSun", {0, 0, 1}, {0, 0, 0});
    SceneLight& level = addLight("LevelSun", {1, 0, 0}, {0, 0, 0});
    // The box is white and the ambient black, so the pixel takes the colour of the light: red
    // high, green and blue near zero.
    Screenshot red = Render(sr);
    EXPECT_GT(at(red).r, 150);
    EXPECT_LT(at(red).g, 40);
    EXPECT_LT(at(red).b, 40) << "not the older blue sun";
    // The length 3 given in addLight is divided out: (0, 0, 3) becomes (0, 0, 1).
    EXPECT_NEAR(sr.FrameLight().direction.z, 1.0f, 1e-5f) << "the direction is made of unit length";

    level.SetEnabled(false);
    Screenshot blue = Render(sr);
    EXPECT_GT(at(blue).b, 150) << "with the newest off, the one before it";
    EXPECT_LT(at(blue).r, 40);

    // Out-of-range values are held to what the renderer can draw.
    level.SetEnabled(true);
    level.direction = {0, 0, 0};
    level.intensity = 1e9f;
    level.color = {7, -1, 0.5f};
    Render(sr);
    // A zero vector has no direction to normalise, so the app light's direction stands in for it.
    EXPECT_EQ(sr.FrameLight().direction, appLight.direction);
    EXPECT_EQ(sr.FrameLight().intensity, SceneLight::MAX_INTENSITY);
    // Each channel is clamped to 0..1 by itself: 7 becomes 1, -1 becomes 0 and 0.5 stays.
    EXPECT_EQ(sr.FrameLight().colour, glm::vec3(1, 0, 0.5f));

    // Unloading takes the box and the camera along with the lights, so both are made again exactly
    // as before. The old cam and level references are dead from here on; the pixel in centre is a
    // plain copy and still valid.
    GetScene().Unload(true);
    AddMesh("Box", PrimitiveMesh::Box, {0, 0, 0}, {1, 1, 1, 1});
    AddCamera({0, 0, -6}, glm::quat(1, 0, 0, 0), {0, 0, 0, 1}).GetTransform().LookAt({0, 0, 0});
    Screenshot again = Render(sr);
    EXPECT_EQ(at(again), at(plain)) << "the lights gone with their scene: the app's light again";
}

TEST_F(SceneRendererTest, ShadowsLieWhereTheGroundProbeSays) {
    const glm::vec4 grey(0.6f, 0.6f, 0.6f, 1.0f);
    // Straight down from above.
    AddCamera({0, 10, 0}, glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)), {0, 0, 0, 1});
    AddMesh("Ground", PrimitiveMesh::Plane, {0, 0, 0}, grey);
    auto& ball = AddMesh("Ball", PrimitiveMesh::Sphere, {0, 3, 0}, {1, 0, 0, 1});
    // The ball's own radius is 0.5. Seen from y = 10 with the ball at y = 3, it hides the ground
    // out to about 0.5 * 10 / 7 = 0.71, so x = 1 is visible ground within the shadow's radius of
    // 2, while (3, 0, 3) is about 4.2 away and outside it.
    ball.shadowRadius = 2.0f;
    SceneCamera& cam = *SceneCamera::MainIn(GetScene());
    glm::ivec2 ring = Pixel(cam, {1.0f, 0, 0}); // beside the ball, inside the shadow's radius
    glm::ivec2 open = Pixel(cam, {3.0f, 0, 3.0f});

    SceneRenderer sr(*renderer);
    std::vector<glm::vec3> probed;
    // The probe is given the renderer and its position and answers with the height of the ground
    // there, here 0. The positions are noted down to show who was asked: the ground plane has no
    // shadow radius set and must not appear.
    sr.SetGroundProbe([&](const MeshRenderer&, const glm::vec3& p) -> std::optional<float> {
        probed.push_back(p);
        return 0.0f;
    });
    Screenshot shot = Render(sr);
    ASSERT_EQ(probed.size(), 1u) << "only renderers with a shadow radius are probed";
    EXPECT_EQ(probed[0], glm::vec3(0, 3, 0));
    EXPECT_EQ(renderer->Stats().blobShadows, 1);
    glm::u8vec4 lit = shot.AtFromBottom(open.x, open.y), shaded = shot.AtFromBottom(ring.x, ring.y);
    EXPECT_LT(shaded.r + 20, lit.r) << "darker under the shadow";

    // No ground below (over a gap): no shadow at all.
    sr.SetGroundProbe([](const MeshRenderer&, const glm::vec3&) { return std::optional<float>(); });
    shot = Render(sr);
    EXPECT_EQ(renderer->Stats().blobShadows, 0);
    // The spot that was shaded now matches the open ground of the first picture.
    EXPECT_TRUE(NearRgb(shot.AtFromBottom(ring.x, ring.y), lit, 3));
}

// A plain TEST without a window: LowestPoint and MeshKind are static and are called here with no
// renderer at all.
TEST(SceneRendererRuleTest, WithoutAProbeTheShadowLiesAtTheMeshsLowestPoint) {
    Engine engine;
    Scene& scene = engine.GetScene();
    auto make = [&](PrimitiveMesh kind, glm::vec3 pos, glm::vec3 scale, glm::quat rot = glm::quat(1, 0, 0, 0),
                    SceneObject* parent = nullptr) -> MeshRenderer& {
        auto& o = scene.CreateObject("Mesh", parent);
        o.GetTransform().SetLocalPosition(pos);
        o.GetTransform().SetLocalScale(scale);
        o.GetTransform().SetLocalRotation(rot);
        auto& mr = o.AddComponent<MeshRenderer>();
        mr.mesh = static_cast<int>(kind);
        return mr;
    };
    // A parent that both moves and scales its child. A unit box at local y = 1 has its centre at
    // 10 + 2 * 1 = 12 and a half height of 2 * 0.5 = 1, so its lowest point is 11.
    auto& lifted = scene.CreateObject("Lifted");
    lifted.GetTransform().SetLocalPosition({0, 10, 0});
    lifted.GetTransform().SetLocalScale(glm::vec3(2));
    // The expected heights follow from unit-sized meshes. The stretched box gives 3 - 2 * 0.5 = 2;
    // the box on its edge hangs down by half its diagonal, about 0.707; the sphere of scale 2
    // gives 1 - 2 * 0.5 = 0; a plane has no thickness and lies at its own height.
    struct Case {
        const char* name;
        MeshRenderer& mr;
        float lowest;
    } cases[] = {
        {"box stretched up", make(PrimitiveMesh::Box, {0, 3, 0}, {1, 2, 1}), 2.0f},
        {"box on its edge",
         make(PrimitiveMesh::Box, {0, 3, 0}, glm::vec3(1), glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1))),
         3.0f - std::sqrt(0.5f)},
        {"big sphere", make(PrimitiveMesh::Sphere, {0, 1, 0}, glm::vec3(2)), 0.0f},
        {"cylinder, two tall", make(PrimitiveMesh::Cylinder, {0, 0, 0}, glm::vec3(1)), -1.0f},
        {"plane", make(PrimitiveMesh::Plane, {0, -1, 0}, glm::vec3(1)), -1.0f},
        {"box under a scaled parent", make(PrimitiveMesh::Box, {0, 1, 0}, glm::vec3(1), glm::quat(1, 0, 0, 0), &lifted),
         11.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(SceneRenderer::LowestPoint(c.mr), c.lowest, 1e-4f);
    }
    // Numbers outside the known kinds, too high or negative, give an empty result instead of a
    // cast to a kind that does not exist.
    EXPECT_FALSE(SceneRenderer::MeshKind(8));
    EXPECT_FALSE(SceneRenderer::MeshKind(-1));
    EXPECT_EQ(SceneRenderer::MeshKind(1), PrimitiveMesh::Sphere);
}

TEST_F(SceneRendererTest, ParticlesAreDrawnAndABadMeshNumberIsReportedOnce) {
    AddCamera({0, 1, -8}, glm::quat(1, 0, 0, 0), {0, 0, 0, 1});
    auto& burst = GetScene().CreateObject("Burst").AddComponent<ParticleSystem>(); // plays on enable
    auto& bad = AddMesh("Bad", PrimitiveMesh::Box, {0, 0, 0}, {1, 1, 1, 1});
    // Set past AddMesh, which takes just the named kinds.
    bad.mesh = 42;
    AddMesh("Good", PrimitiveMesh::Box, {2, 0, 0}, {1, 1, 1, 1});
    // Must come before drawing: until the engine has run a frame there may be no particles to
    // count.
    engine.Frame(); // the burst moves once and has particles to show
    ASSERT_FALSE(burst.Particles().empty());

    // Keeps the expected error out of the test output; the LogCapture still receives it.
    Log::SetConsoleEnabled(false);
    LogCapture logs;
    SceneRenderer sr(*renderer);
    Render(sr);
    // The second frame meets the same bad mesh again, so an error logged per frame would show up
    // as two.
    Render(sr);
    Log::SetConsoleEnabled(true);
    // Equal to the live count after two frames, so the statistics are per frame and do not add up.
    EXPECT_EQ(renderer->Stats().particles, static_cast<int>(burst.Particles().size()));
    EXPECT_EQ(renderer->Stats().meshInstances, 1) << "the good one is still drawn";
    ASSERT_EQ(logs.Errors().size(), 1u);
    EXPECT_TRUE(logs.HasErrorContaining("MeshRenderer.draw on 'Bad' failed: no mesh 42"));
    burst.Stop();
    Render(sr);
    EXPECT_EQ(renderer->Stats().particles, 0) << "a stopped burst vanishes at once";
}

} // namespace
} // namespace engine
