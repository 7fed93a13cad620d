// The renderer drawing real frames off-screen, checked by reading the pixels back.
#include <gtest/gtest.h>

#include "Ocr.h"

#include <epoxy/gl.h>

#include <functional>
#include <span>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/string_cast.hpp>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "OffscreenGl.h"
#include "RenderTestSupport.h"
#include "engine/core/Log.h"
#include "engine/render/RenderScale.h"

namespace engine {
namespace {

// Exact in 8 bits, so the cleared pixels compare equal.
const glm::vec4 CLEAR(20 / 255.0f, 40 / 255.0f, 60 / 255.0f, 1.0f);
// CLEAR as it reads back from the frame; change the two together.
const glm::u8vec4 CLEAR_PX(20, 40, 60, 255);

// The scale applies before the move, so it never shrinks the offset: with scale 0.6 at z 5, a
// corner at z -0.5 lands at 4.7.
glm::mat4 At(const glm::vec3& p, float scale = 1.0f) {
    return glm::scale(glm::translate(glm::mat4(1.0f), p), glm::vec3(scale));
}
using test::NearRgba;
using test::Pitch;
using test::RedDominant;
using test::Yaw;

// The window and renderer are shared by the whole suite, so a test that changes the window size
// must put it back before it can return early.
class RendererTest : public test::OffscreenGl {
protected:
    // Draws one complete frame and returns its pixels. The scene callback runs between BeginFrame
    // and EndFrame, and the read comes before the swap because the back buffer's contents are
    // undefined after it. The error check uses EXPECT, so a GL error fails the test but still
    // yields a picture.
    Screenshot Render(const Camera& cam, const std::function<void(Renderer&)>& scene, glm::vec4 clear = CLEAR) {
        renderer->BeginFrame(cam, clear);
        scene(*renderer);
        renderer->EndFrame();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        Screenshot shot = Screenshot::ReadPixels();
        window->SwapBuffers();
        return shot;
    }
    MeshId Box() const { return renderer->Primitive(PrimitiveMesh::Box); }
};

// With the 60 degree view the near face at z 4.5 spans about 960 / (2 * 4.5 * tan 30deg) = 185
// pixels around the centre, far from the corners. The colour check is by dominance, so shading may
// change the exact red.
TEST_F(RendererTest, RedBoxAheadFillsTheCentreAndLeavesTheCorners) {
    Camera cam;
    Screenshot shot = Render(cam, [&](Renderer& r) { r.DrawMesh(Box(), At({0, 0, 5}), {{1, 0, 0, 1}}); });
    ASSERT_EQ(shot.Width(), 540);
    ASSERT_EQ(shot.Height(), 960);
    EXPECT_TRUE(RedDominant(shot.At(270, 480))) << glm::to_string(glm::ivec4(shot.At(270, 480)));
    EXPECT_EQ(shot.At(0, 0), CLEAR_PX);
    EXPECT_EQ(shot.At(539, 959), CLEAR_PX);
}

TEST_F(RendererTest, ObjectsLandOnTheSideTheyAreOnInTheLeftHandedWorld) {
    struct Case {
        glm::vec3 position;
        bool right, top;
    } cases[] = {{{2, 0, 6}, true, false}, {{-2, 0, 6}, false, false}, {{0, 2.5f, 6}, false, true}};
    for (const auto& c : cases) {
        Camera cam;
        // Unlit, so the red does not depend on how the light falls on the box.
        Screenshot shot = Render(cam, [&](Renderer& r) { r.DrawMesh(Box(), At(c.position), {{1, 0, 0, 1}, 0, true}); });
        int left = 0, right = 0, top = 0, bottom = 0;
        // Every second pixel both ways is enough for these counts and reads a quarter of the
        // frame.
        for (int y = 0; y < shot.Height(); y += 2) {
            for (int x = 0; x < shot.Width(); x += 2) {
                if (!RedDominant(shot.AtFromBottom(x, y))) continue;
                (x < shot.Width() / 2 ? left : right)++;
                (y < shot.Height() / 2 ? bottom : top)++;
            }
        }
        SCOPED_TRACE(glm::to_string(c.position));
        // The box at x 0 straddles the middle column and has no side to check. The one at x 2
        // spans 1.5 to 2.5, so none of it may cross into the left half.
        if (c.position.x != 0.0f) {
            EXPECT_GT(c.right ? right : left, 100);
            EXPECT_EQ(c.right ? left : right, 0);
        }
        // The other two boxes sit at y 0 and cover both halves, so only the raised one is checked
        // for height.
        if (c.top) {
            EXPECT_GT(top, 100);
            EXPECT_EQ(bottom, 0);
        }
    }
}

// Finds the sphere's centre from the drawn pixels alone and compares it with the camera's own
// projection, so the two paths cannot drift apart unnoticed.
TEST_F(RendererTest, ViewportPointAgreesWithWhereThePixelsAre) {
    Camera cam;
    cam.position = {0.5f, 3.0f, -2.0f};
    cam.rotation = Yaw(-2.0f) * Pitch(18.0f);
    const glm::vec3 target(-0.8f, 1.2f, 7.0f);
    Screenshot shot = Render(cam, [&](Renderer& r) {
        r.DrawMesh(r.Primitive(PrimitiveMesh::Sphere), At(target, 0.4f), {{0, 1, 0, 1}, 0, true});
    });
    glm::dvec2 sum(0.0);
    int count = 0;
    for (int y = 0; y < shot.Height(); ++y) {
        for (int x = 0; x < shot.Width(); ++x) {
            glm::u8vec4 p = shot.AtFromBottom(x, y);
            // Keeps the green sphere and rejects the clear colour, whose green is only 40.
            if (p.g > 200 && p.r < 50) {
                // Pixel centres lie at half coordinates; without the 0.5 the centroid would be
                // shifted by half a pixel each way.
                sum += glm::dvec2(x + 0.5, y + 0.5);
                ++count;
            }
        }
    }
    ASSERT_GT(count, 50);
    glm::vec3 viewport = cam.WorldToViewportPoint(target, Aspect());
    glm::vec2 expected = glm::vec2(viewport) * Size();
    glm::vec2 centroid = glm::vec2(sum / double(count));
    // Under perspective an off-axis sphere projects to an ellipse whose centre is not quite the
    // projected sphere centre, and the pixels are whole, hence the tolerance.
    EXPECT_LT(glm::distance(centroid, expected), 1.5f)
        << glm::to_string(centroid) << " vs " << glm::to_string(expected);
    // Viewport z is depth along the view axis, not the straight-line distance to the target.
    EXPECT_NEAR(viewport.z, glm::dot(target - cam.position, cam.Forward()), 1e-4f);
}

// A pitch of +90 degrees turns forward from +z to -y. From below, the plane's triangles face away,
// so the clear colour must show through.
TEST_F(RendererTest, PlaneShowsOnlyItsTopSide) {
    Camera above, below;
    above.position = {0, 5, 0};
    above.rotation = Pitch(90.0f); // looking down
    below.position = {0, -5, 0};
    below.rotation = Pitch(-90.0f);
    auto plane = [](Renderer& r) {
        r.DrawMesh(r.Primitive(PrimitiveMesh::Plane), At({0, 0, 0}), {{1, 1, 1, 1}, 0, true});
    };
    EXPECT_EQ(Render(above, plane).At(270, 480), glm::u8vec4(255));
    EXPECT_EQ(Render(below, plane).At(270, 480), CLEAR_PX);
}

// 30 boxes and 10 spheres make 40 instances in two draws, one for each mesh kind. The outermost
// boxes, such as the one at x -4.5, lie beyond the view's half width of about 3.25 at z 10 and are
// still counted.
TEST_F(RendererTest, MeshesOfOneKindBatchIntoOneDraw) {
    Camera cam;
    Render(cam, [&](Renderer& r) {
        for (int i = 0; i < 30; ++i) r.DrawMesh(Box(), At({i * 0.3f - 4.5f, -2, 10}, 0.2f), {{1, 0, 0, 1}});
        for (int i = 0; i < 10; ++i) {
            r.DrawMesh(r.Primitive(PrimitiveMesh::Sphere), At({i * 0.5f - 2.5f, 2, 10}, 0.3f), {{0, 0, 1, 1}});
        }
    });
    EXPECT_EQ(renderer->Stats().meshInstances, 40);
    EXPECT_EQ(renderer->Stats().drawCalls, 2);
}

// Untextured and textured meshes draw with different programs; a frame that mixes them, solid
// and see-through, must switch between the two and bind each run's texture.
TEST_F(RendererTest, TexturedAndPlainMeshesShareAFrame) {
    // A single green texel, so the result does not depend on texture coordinates.
    const uint8_t green[] = {0, 255, 0, 255};
    TextureId tex = renderer->CreateTexture(1, 1, green, false);
    ASSERT_NE(tex, NO_TEXTURE);
    // The see-through colours are half the material over half of CLEAR_PX: blue gives (10, 20,
    // 157.5) and green gives (10, 147.5, 30). This assumes one blended layer, so a box's back
    // faces must not add a second.
    struct Case {
        float y;
        Material material;
        glm::u8vec4 expected;
    } cases[] = {
        {2.4f, {{1, 0, 0, 1}, NO_TEXTURE, true}, {255, 0, 0, 255}},       // plain, solid
        {0.8f, {{1, 1, 1, 1}, tex, true}, {0, 255, 0, 255}},              // textured, solid
        {-0.8f, {{1, 0, 0, 1}, tex, true}, {0, 0, 0, 255}},               // texture times colour
        {-2.4f, {{0, 0, 1, 0.5f}, NO_TEXTURE, true}, {10, 20, 158, 255}}, // plain, see-through
        {-4.0f, {{1, 1, 1, 0.5f}, tex, true}, {10, 148, 30, 255}},        // textured, see-through
    };
    Camera cam;
    Screenshot shot = Render(cam, [&](Renderer& r) {
        // Drawn alternating, so both queues switch programs more than once.
        for (const Case& c : cases) r.DrawMesh(Box(), At({0, c.y, 8}, 0.6f), c.material);
    });
    const glm::vec2 size(shot.Width(), shot.Height());
    for (const Case& c : cases) {
        // The centre of the box projects onto its visible front face, even for the boxes well
        // above or below the view axis.
        glm::vec3 px = cam.WorldToScreenPoint({0, c.y, 8}, size);
        glm::u8vec4 got = shot.AtFromBottom(static_cast<int>(px.x), static_cast<int>(px.y));
        EXPECT_TRUE(NearRgba(got, c.expected)) << "at y " << c.y << ": " << glm::to_string(glm::ivec4(got));
    }
    // One run each for solid plain, solid textured, see-through plain and see-through textured.
    // The base colour differs between the two solid textured boxes and does not split their run.
    EXPECT_EQ(renderer->Stats().drawCalls, 4); // the two solid textured boxes are one run
}

// Lit and unlit meshes draw with different programs too: one mesh kind, lit and unlit mixed in
// both queues, keeps each instance's own lighting. The lit face is the one facing the camera.
TEST_F(RendererTest, LitAndUnlitMeshesOfOneKindShareAFrame) {
    Camera cam;
    const DirectionalLight& light = renderer->Light();
    // The visible face's normal is -Forward, and light.direction is the way the light travels, so
    // both are negated before the dot product. A light from behind the face is cut to zero and
    // leaves only the ambient part.
    float diffuse = std::max(glm::dot(-cam.Forward(), -glm::normalize(light.direction)), 0.0f);
    glm::vec3 lighting = light.ambient + light.colour * light.intensity * diffuse;
    struct Case {
        float y;
        Material material;
    } cases[] = {
        {2.4f, {{1, 0.5f, 0, 1}, NO_TEXTURE, false}},     {0.8f, {{1, 0.5f, 0, 1}, NO_TEXTURE, true}},
        {-0.8f, {{0, 0.5f, 1, 1}, NO_TEXTURE, false}},    {-2.4f, {{0, 0.5f, 1, 0.5f}, NO_TEXTURE, true}},
        {-4.0f, {{1, 0.5f, 0, 0.5f}, NO_TEXTURE, false}},
    };
    Screenshot shot = Render(cam, [&](Renderer& r) {
        for (const Case& c : cases) r.DrawMesh(Box(), At({0, c.y, 8}, 0.6f), c.material);
    });
    const glm::vec2 size(shot.Width(), shot.Height());
    for (const Case& c : cases) {
        glm::vec4 m = c.material.baseColour;
        // Lighting scales the colour but not alpha; the result is then blended over CLEAR and
        // clamped. The unlit (0, 0.5, 1, 0.5) box comes out at about (10, 84, 158).
        glm::vec3 rgb = c.material.unlit ? glm::vec3(m) : glm::vec3(m) * lighting;
        rgb = rgb * m.a + glm::vec3(CLEAR) * (1.0f - m.a);
        glm::u8vec4 expected(glm::round(glm::clamp(rgb, 0.0f, 1.0f) * 255.0f), 255);
        glm::vec3 px = cam.WorldToScreenPoint({0, c.y, 8}, size);
        glm::u8vec4 got = shot.AtFromBottom(static_cast<int>(px.x), static_cast<int>(px.y));
        EXPECT_TRUE(NearRgba(got, expected)) << "at y " << c.y << ": " << glm::to_string(glm::ivec4(got)) << " not "
                                             << glm::to_string(glm::ivec4(expected));
    }
    // The solid unlit box, the see-through unlit one and the see-through lit one take a draw each.
    EXPECT_EQ(renderer->Stats().drawCalls, 4); // the two solid lit boxes are one run
}

TEST_F(RendererTest, BlobShadowDarkensTheGroundUnderThePointOnly) {
    Camera cam;
    cam.position = {0, 6, 0};
    cam.rotation = Pitch(90.0f);
    Screenshot shot = Render(cam, [](Renderer& r) {
        r.DrawMesh(r.Primitive(PrimitiveMesh::Plane), At({0, 0, 0}), {{0.8f, 0.8f, 0.8f, 1}, 0, true});
        r.DrawBlobShadow({0, 1.5f, 0}, 0.5f, 0.0f, 0.6f);
    });
    // The camera looks straight down from height 6, so the first pixel is the ground directly
    // below the point and the second is ground about 3.2 units away, which must keep its plain 0.8
    // * 255 = 204.
    glm::u8vec4 under = shot.At(270, 480), away = shot.At(30, 100);
    EXPECT_EQ(away, glm::u8vec4(204, 204, 204, 255));
    EXPECT_LT(under.r, 204 * 0.5f);
    EXPECT_EQ(renderer->Stats().blobShadows, 1);
}

TEST_F(RendererTest, ParticlesFaceTheCameraAndBlend) {
    Camera cam;
    cam.rotation = Yaw(35.0f); // a turned camera still sees a round billboard head-on
    // Placed four units along the turned view axis, so it lands on the centre pixel. On a black
    // background, whatever colour is read there comes from the particle.
    Particle p{cam.position + cam.Forward() * 4.0f, 1.0f, {1, 0, 0, 1}};
    Screenshot shot = Render(cam, [&](Renderer& r) { r.DrawParticles(std::span(&p, 1), true); }, {0, 0, 0, 1});
    EXPECT_GT(shot.At(270, 480).r, 240);
    EXPECT_EQ(shot.At(270, 480).g, 0);
    EXPECT_EQ(shot.At(5, 5), glm::u8vec4(0, 0, 0, 255));
}

TEST_F(RendererTest, RoundedRectCornersStayBackgroundWhileTheBodyFills) {
    Camera cam;
    const PixelRect rect{100, 700, 240, 160}; // near the top: also checks rows come out top-down
    Screenshot shot = Render(cam, [&](Renderer& r) { r.DrawRect(rect, {1, 1, 1, 1}, 40.0f); }, {0, 0, 0, 1});
    // Takes coordinates counted from the bottom, as PixelRect does.
    auto px = [&](float x, float y) { return shot.AtFromBottom(int(x), int(y)); };
    const glm::u8vec4 white(255), black(0, 0, 0, 255);
    // This pixel's centre is 1.5 in from both edges, about 54 from the arc's centre at (40, 40)
    // and so outside the radius of 40.
    EXPECT_EQ(px(rect.x + 1, rect.y + 1), black);
    EXPECT_EQ(px(rect.x + rect.width - 2, rect.y + rect.height - 2), black);
    EXPECT_EQ(px(rect.x + 120, rect.y + 80), white);
    EXPECT_EQ(px(rect.x + 1, rect.y + 80), white) << "straight edges are not rounded";
    EXPECT_EQ(px(rect.x - 2, rect.y + 80), black);
    // At counts rows from the top: 960 - 700 - 80 = 180, still inside the rectangle. With the rows
    // upside down this would read the black area near the bottom.
    EXPECT_EQ(shot.At(int(rect.x) + 120, 960 - int(rect.y) - 80), white);
    // Without a radius the corner is filled.
    Screenshot square = Render(cam, [&](Renderer& r) { r.DrawRect(rect, {1, 1, 1, 1}); }, {0, 0, 0, 1});
    EXPECT_EQ(square.AtFromBottom(int(rect.x), int(rect.y)), white);
}

TEST_F(RendererTest, CanvasKindsKeepTheirOrderAcrossTheirPrograms) {
    // Each kind draws with a program of its own; what was asked for later still lands on top.
    const uint8_t blue[4] = {0, 0, 255, 255};
    TextureId tex = renderer->CreateTexture(1, 1, blue, false);
    ASSERT_NE(tex, NO_TEXTURE);
    Camera cam;
    const glm::u8vec4 white(255, 255, 255, 255), red(255, 0, 0, 255), green(0, 255, 0, 255);
    Screenshot shot = Render(cam,
                             [&](Renderer& r) {
                                 r.DrawRect({100, 100, 300, 300}, {1, 1, 1, 1});        // plain fill
                                 r.DrawRect({150, 150, 200, 200}, {1, 0, 0, 1}, 30.0f); // rounded, over it
                                 r.DrawImage(tex, {200, 200, 50, 50});                  // image, over both
                                 r.DrawRect({220, 220, 10, 10}, {0, 1, 0, 1});          // fill again, on top
                                 r.DrawText(r.BoldFont(), "I", 120.0f, {100, 100, 100, 300}, HorizontalAlign::Center,
                                            VerticalAlign::Middle, {0, 0, 0, 1}); // a glyph on the first fill
                                 r.DrawRect({120, 240, 60, 20}, {0, 1, 0, 1});    // a fill over the glyph
                             },
                             {0, 0, 0, 1});
    EXPECT_EQ(shot.AtFromBottom(110, 110), white);
    EXPECT_EQ(shot.AtFromBottom(152, 152), white) << "the rounded corner leaves the fill under it";
    EXPECT_EQ(shot.AtFromBottom(300, 300), red);
    EXPECT_EQ(shot.AtFromBottom(240, 240), glm::u8vec4(0, 0, 255, 255));
    EXPECT_EQ(shot.AtFromBottom(225, 225), green);
    EXPECT_EQ(shot.AtFromBottom(150, 250), green);
    int dark = 0; // the glyph's stem, between the last fill and the bottom of the label
    for (int y = 150; y < 240; ++y) dark += shot.AtFromBottom(150, y).r < 60;
    EXPECT_GT(dark, 15);
}

TEST_F(RendererTest, ImagesShowUprightAndTinted) {
    // 2x2: top row red, green; bottom row blue, white (file order: top row first).
    const uint8_t pixels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    TextureId tex = renderer->CreateTexture(2, 2, pixels, false);
    ASSERT_NE(tex, NO_TEXTURE);
    Camera cam;
    Screenshot shot = Render(cam,
                             [&](Renderer& r) {
                                 // Each texel covers 100 pixels, so the samples below sit near
                                 // texel centres, well away from the seams.
                                 r.DrawImage(tex, {100, 100, 200, 200});
                                 // The half alpha in the tint fades the image over black: 255 *
                                 // 0.5 gives about 128.
                                 r.DrawImage(tex, {300, 100, 200, 200}, {1, 1, 1, 0.5f});
                             },
                             {0, 0, 0, 1});
    EXPECT_EQ(shot.AtFromBottom(150, 250), glm::u8vec4(255, 0, 0, 255)); // top-left
    EXPECT_EQ(shot.AtFromBottom(250, 250), glm::u8vec4(0, 255, 0, 255));
    EXPECT_EQ(shot.AtFromBottom(150, 150), glm::u8vec4(0, 0, 255, 255));
    EXPECT_EQ(shot.AtFromBottom(250, 150), glm::u8vec4(255, 255, 255, 255));
    EXPECT_TRUE(NearRgba(shot.AtFromBottom(450, 150), glm::u8vec4(128, 128, 128, 255))); // half-faded white
    // An unknown texture id is refused by the call itself, with no frame open.
    EXPECT_THROW(renderer->DrawImage(9999, {0, 0, 1, 1}), std::out_of_range);
}

TEST_F(RendererTest, PngWrittenByScreenshotLoadsBackAsATexture) {
    // 3x2 image, rows top-down: a red row then a blue row, one transparent pixel.
    std::vector<uint8_t> rgba = {255, 0, 0,   255, 255, 0, 0,   255, 0, 0, 0,   0,
                                 0,   0, 255, 255, 0,   0, 255, 255, 0, 0, 255, 255};
    std::string path = test::UniqueTempPng(::testing::TempDir(), "hh_render_texture");
    ASSERT_TRUE(Screenshot(3, 2, rgba).SavePng(path));
    TextureId tex = renderer->LoadTexture(path);
    // Removed before the assertion below, which would leave the test early and the file behind.
    // The texture no longer needs the file from here on.
    std::remove(path.c_str());
    ASSERT_NE(tex, NO_TEXTURE);
    EXPECT_EQ(renderer->TextureSize(tex), glm::ivec2(3, 2));
    Camera cam;
    renderer->BeginFrame(cam, {0, 0, 0, 1});
    // Each texel covers 100 x 100 pixels. A sample at pixel 50 is half a pixel off the texel
    // centre, a weight of 0.005 for the neighbour, or about 1.3 of 255 along one axis, which the
    // tolerance of 3 absorbs.
    renderer->DrawImage(tex, {0, 0, 300, 200});
    renderer->EndFrame();
    Screenshot shot = Screenshot::ReadPixels();
    // Smooth filtering: a pixel centre half a pixel off a texel centre picks up a trace of its
    // neighbour.
    EXPECT_TRUE(NearRgba(shot.AtFromBottom(50, 150), glm::u8vec4(255, 0, 0, 255), 3));
    EXPECT_TRUE(NearRgba(shot.AtFromBottom(50, 50), glm::u8vec4(0, 0, 255, 255), 3));
    EXPECT_TRUE(NearRgba(shot.AtFromBottom(250, 150), glm::u8vec4(0, 0, 0, 255), 3)) << "alpha 0 leaves the background";

    // The failed load is expected to log an error, so the console is silenced while LogCapture
    // collects it. The checks in between use EXPECT, so a failed one still reaches the line that
    // turns the console back on.
    Log::SetConsoleEnabled(false);
    LogCapture logs;
    EXPECT_EQ(renderer->LoadTexture("/no/such/image.png"), NO_TEXTURE);
    EXPECT_EQ(logs.Errors().size(), 1u);
    Log::SetConsoleEnabled(true);
}

TEST_F(RendererTest, FollowsTheDrawableWhenTheWindowIsResized) {
    SDL_SetWindowSize(window->Handle(), 320, 200);
    Camera cam;
    Screenshot shot = Render(cam, [&](Renderer& r) { r.DrawMesh(Box(), At({0, 0, 5}), {{1, 0, 0, 1}, 0, true}); });
    // Restored before any ASSERT can end the test, since the other tests rely on 540 x 960.
    // ViewportSize still reports 320 x 200 afterwards, because the renderer keeps the size of its
    // last frame.
    SDL_SetWindowSize(window->Handle(), 540, 960);
    EXPECT_EQ(renderer->ViewportSize(), glm::ivec2(320, 200));
    ASSERT_EQ(shot.Width(), 320);
    EXPECT_EQ(shot.At(160, 100), glm::u8vec4(255, 0, 0, 255));
    // The vertical field of view fixes the scale, whatever the width: the box's near face, one unit
    // wide at distance 4.5, spans height / (2 * 4.5 * tan 30deg) pixels.
    int across = 0;
    // Adds one for each pure red pixel in the middle row; the box is unlit and centred, so only
    // its near face shows.
    for (int x = 0; x < 320; ++x) across += shot.At(x, 100) == glm::u8vec4(255, 0, 0, 255);
    // 200 / (9 * 0.577) is about 38.5 pixels.
    float expected = 200.0f / (2.0f * 4.5f * std::tan(glm::radians(30.0f))); // near face at z 4.5
    EXPECT_NEAR(across, expected, 2.0f);
}

TEST_F(RendererTest, ScaledSceneIsScaledUpUnderACanvasAtTheWindowsOwnPixels) {
    Camera cam;
    // A box ahead and a canvas bar whose edges fall on odd pixels: at half scale the scene has
    // no pixel edge there, the canvas must.
    const PixelRect bar{101, 301, 201, 51};
    auto frame = [&](Renderer& r) {
        r.DrawMesh(Box(), At({0, 0, 5}), {{1, 0, 0, 1}, 0, true});
        r.DrawRect(bar, {1, 1, 1, 1});
    };
    Screenshot full = Render(cam, frame);
    EXPECT_EQ(renderer->SceneSize(), renderer->ViewportSize()) << "scale 1 draws the window's own pixels";
    for (float scale : {0.5f, 0.75f}) {
        SCOPED_TRACE(scale);
        renderer->SetSceneScale(scale);
        Screenshot scaled = Render(cam, frame);
        renderer->SetSceneScale(1.0f);
        const glm::ivec2 window = renderer->ViewportSize();
        EXPECT_EQ(renderer->SceneSize(), glm::ivec2(glm::round(glm::vec2(window) * scale)));
        ASSERT_EQ(scaled.Width(), full.Width());
        ASSERT_EQ(scaled.Height(), full.Height());
        // The picture is the same one, only softer: the box's middle and the sky's corner agree,
        // and the box spans the same width to within the scaled pixels' blur.
        EXPECT_EQ(scaled.At(270, 480), full.At(270, 480));
        EXPECT_EQ(scaled.At(5, 5), full.At(5, 5));
        auto redAcross = [](const Screenshot& s) {
            int n = 0;
            for (int x = 0; x < s.Width(); ++x) n += RedDominant(s.At(x, 480));
            return n;
        };
        EXPECT_NEAR(redAcross(scaled), redAcross(full), 3.0f / scale);
        // The canvas is as sharp as at scale 1, to the pixel.
        const glm::u8vec4 white(255, 255, 255, 255);
        for (auto [x, y] : {std::pair{101, 301}, {301, 351}, {200, 330}}) {
            EXPECT_EQ(scaled.AtFromBottom(x, y), white) << x << "," << y;
        }
        EXPECT_EQ(scaled.AtFromBottom(100, 330), full.AtFromBottom(100, 330));
        EXPECT_EQ(scaled.AtFromBottom(302, 330), full.AtFromBottom(302, 330));
        EXPECT_EQ(scaled.AtFromBottom(200, 352), full.AtFromBottom(200, 352));
    }
}

TEST_F(RendererTest, ScaledSceneFollowsAResizeAndOutOfRangeScalesAreClamped) {
    renderer->SetSceneScale(0.5f);
    SDL_SetWindowSize(window->Handle(), 320, 200);
    Camera cam;
    Screenshot shot = Render(cam, [&](Renderer& r) { r.DrawMesh(Box(), At({0, 0, 5}), {{1, 0, 0, 1}, 0, true}); });
    SDL_SetWindowSize(window->Handle(), 540, 960);
    EXPECT_EQ(renderer->SceneSize(), glm::ivec2(160, 100));
    ASSERT_EQ(shot.Width(), 320);
    EXPECT_EQ(shot.At(160, 100), glm::u8vec4(255, 0, 0, 255));
    Render(cam, [](Renderer&) {});
    EXPECT_EQ(renderer->SceneSize(), glm::ivec2(270, 480));

    for (float asked : {0.0f, -1.0f, std::nanf("")}) {
        renderer->SetSceneScale(asked);
        EXPECT_GE(renderer->SceneScale(), RenderScale::MIN_SCALE);
    }
    renderer->SetSceneScale(4.0f);
    EXPECT_EQ(renderer->SceneScale(), 1.0f) << "never drawn larger than the window";
    renderer->SetSceneScale(1.0f);
}

TEST_F(RendererTest, UnknownMeshIsRefusedNotRead) {
    Camera cam;
    renderer->BeginFrame(cam, CLEAR);
    // The mesh id is checked when the draw is requested, not at the end of the frame. EndFrame
    // still follows, so the shared renderer is not left with an open frame for the next test.
    EXPECT_THROW(renderer->DrawMesh(12345, glm::mat4(1.0f), {}), std::out_of_range);
    renderer->EndFrame();
}

} // namespace
} // namespace engine
