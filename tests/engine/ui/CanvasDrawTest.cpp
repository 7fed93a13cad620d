// The canvas drawn for real, off-screen, over the scene: panels in their colours at their laid-out
// pixels, group alpha blended in, sprites from PNG files, and text that OCR reads back.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/loop/Engine.h"
#include "engine/render/SceneCamera.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/Ocr.h"
#include "tests/engine/render/OffscreenGl.h"

namespace engine {
namespace {

// Compares red, green and blue and ignores alpha. The tolerance is per channel and allows for
// rounding in the blending.
bool Near(glm::u8vec4 a, glm::u8vec4 b, int tolerance = 3) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(int(a[i]) - int(b[i])) > tolerance) return false;
    return true;
}

// Fixture with a black camera background and one canvas. Tests place rectangles with Place, add
// graphics to them, and read the result of Render back in pixels, which are canvas units times
// two.
class CanvasDrawTest : public test::OffscreenGl {
protected:
    void SetUp() override {
        // The base goes first, as it prepares the window and renderer that Render uses.
        OffscreenGl::SetUp();
        Scene& scene = engine.GetScene();
        auto& cam = scene.CreateObject("Camera").AddComponent<SceneCamera>();
        cam.clearColor = {0, 0, 0, 1};
        canvasObject = &scene.CreateObject("Canvas");
        // The screen is 540x960, so both axes give the same factor: 540 / 270 = 960 / 480 = 2.
        canvasObject->AddComponent<Canvas>().referenceResolution = {270, 480}; // drawn at twice the size
    }
    // A rectangle placed by its centre, in canvas units.
    SceneObject& Place(const char* name, glm::vec2 centre, glm::vec2 size, SceneObject* parent = nullptr) {
        // Without a parent the rectangle hangs directly under the canvas, so its position is
        // measured on the whole screen.
        auto& o = engine.GetScene().CreateObject(name, parent ? parent : canvasObject);
        auto& rt = o.AddComponent<RectTransform>();
        // Both anchors sit on the parent's bottom-left corner. The anchored position is then the
        // distance from that corner, and the size delta is the full size, since the anchors span
        // nothing.
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetAnchoredPosition(centre);
        rt.SetSizeDelta(size);
        return o;
    }
    // The canvas is drawn after the scene, to lie on top of it, and before EndFrame, to belong to
    // the same frame. The SceneRenderer is new on each call while the CanvasSystem is a member, so
    // what the canvas has loaded lasts from one Render to the next.
    Screenshot Render() {
        SceneRenderer scene3d(*renderer);
        scene3d.DrawScene(engine.GetScene());
        canvas.Draw(engine.GetScene(), *renderer);
        renderer->EndFrame();
        Screenshot shot = Screenshot::ReadPixels();
        window->SwapBuffers();
        return shot;
    }

    Engine engine;
    CanvasSystem canvas;
    // Points at an object the scene owns; set in SetUp, before any Place call can use it.
    SceneObject* canvasObject = nullptr;
};

TEST_F(CanvasDrawTest, ImagesShowTheirColourAtTheirRectAndGroupsFadeThem) {
    auto& panel = Place("Panel", {135, 300}, {80, 40});
    auto& image = panel.AddComponent<Image>();
    image.color = {1, 0, 0, 1};
    // In canvas units, so 16 pixels on this screen.
    image.cornerRadius = 8;
    auto& faded = Place("Faded", {60, 60}, {40, 40});
    // Two nested groups at 0.5 each: the inner image must be faded by both. Green ends up at 255 *
    // 0.25, about 64; applying a single group would give about 128.
    faded.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    auto& inner = engine.GetScene().CreateObject("Inner", &faded); // the whole of Faded's rect
    inner.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    inner.AddComponent<Image>().color = {0, 1, 0, 1};
    auto& hidden = Place("Hidden", {200, 60}, {40, 40});
    hidden.AddComponent<Image>().color = {1, 1, 1, 1};
    // Here the group sits on the same object as the image, so a group fades its own graphic as
    // well as those below it.
    hidden.AddComponent<CanvasGroup>().SetAlpha(0.0f);

    Screenshot shot = Render();
    ASSERT_EQ(shot.Width(), 540);
    // Canvas (135, 300) is pixel (270, 600); the panel is 160x80 pixels.
    EXPECT_TRUE(Near(shot.AtFromBottom(270, 600), {255, 0, 0, 255}));
    // The panel reaches 80 pixels to either side of its centre, so 75 is inside and 85, further
    // down, is outside.
    EXPECT_TRUE(Near(shot.AtFromBottom(270 - 75, 600), {255, 0, 0, 255})) << "still inside, near the left edge";
    // One pixel in from both edges. The corner's circle is centred at (64, 24) from the middle
    // with radius 16; this point is 15 further out each way, about 21 from that centre, so it is
    // cut off.
    EXPECT_TRUE(Near(shot.AtFromBottom(270 - 79, 600 + 39), {0, 0, 0, 255})) << "the rounded corner is cut";
    EXPECT_TRUE(Near(shot.AtFromBottom(270 + 85, 600), {0, 0, 0, 255})) << "nothing outside";
    // Alpha 0.5 x 0.5 over black: a quarter of full green.
    EXPECT_TRUE(Near(shot.AtFromBottom(120, 120), {0, 64, 0, 255}, 4)) << glm::ivec4(shot.AtFromBottom(120, 120)).g;
    EXPECT_TRUE(Near(shot.AtFromBottom(400, 120), {0, 0, 0, 255})) << "an alpha-0 group draws nothing";
}

TEST_F(CanvasDrawTest, ButtonsTintTheirGraphicWhileHeldOrNotInteractable) {
    struct Case {
        const char* name;
        glm::vec2 centre;
        bool pressed, interactable;
        bool targetElsewhere; // the tinted graphic is on another object, named by the button
        glm::u8vec4 colour;   // white at full alpha under the tint, over black
    } cases[] = {
        {"idle", {40, 40}, false, true, false, {255, 255, 255, 255}},
        {"held", {100, 40}, true, true, false, {199, 199, 199, 255}},
        {"held, graphic elsewhere", {160, 40}, true, true, true, {199, 199, 199, 255}},
        {"not interactable", {220, 40}, false, false, false, {99, 99, 99, 255}},
    };
    // The four buttons share one canvas and one frame. Their centres are 60 units apart and each
    // is 40 wide, so no tint can spill onto a neighbour's sample.
    for (const auto& c : cases) {
        auto& o = Place(c.name, c.centre, {40, 40});
        auto& image = (c.targetElsewhere ? Place("Graphic", c.centre, {40, 40}) : o).AddComponent<Image>();
        auto& button = o.AddComponent<Button>();
        // Left unset in the other cases, where the button has to find the image on its own object.
        if (c.targetElsewhere) button.targetGraphic = &image;
        button.SetPressed(c.pressed);
        button.interactable = c.interactable;
    }
    Screenshot shot = Render();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The centre in canvas units, doubled to pixels.
        glm::u8vec4 at = shot.AtFromBottom(int(c.centre.x * 2), int(c.centre.y * 2));
        EXPECT_TRUE(Near(at, c.colour, 2)) << glm::ivec4(at).r;
    }
}

TEST_F(CanvasDrawTest, SpritesComeFromPngFilesOnceAndAMissingOneIsAPlainPanel) {
    // A 4x4 image with four bytes per pixel. The vector starts as zeros, so the loop needs to fill
    // in just blue and alpha.
    std::vector<uint8_t> blue(4 * 4 * 4);
    for (size_t i = 0; i < blue.size(); i += 4) {
        blue[i + 2] = 255;
        blue[i + 3] = 255;
    }
    std::string dir = ::testing::TempDir();
    ASSERT_TRUE(Screenshot(4, 4, blue).SavePng(dir + "hh_ui_blue.png"));
    // Sprite paths are given relative to this folder, so it must be set before the first Render
    // looks for them.
    canvas.SetContentRoot(dir);
    auto& a = Place("Sprite", {70, 240}, {60, 60});
    auto& sprite = a.AddComponent<Image>();
    sprite.sprite.path = "hh_ui_blue.png";
    // White leaves the texture's own blue unchanged. The broken sprite below gets yellow instead,
    // which is what its plain panel must show.
    sprite.color = {1, 1, 1, 1};
    auto& b = Place("Broken", {200, 240}, {60, 60});
    auto& broken = b.AddComponent<Image>();
    broken.sprite.path = "no_such_sprite.png";
    broken.color = {1, 1, 0, 1};

    Log::SetConsoleEnabled(false);
    LogCapture logs;
    // Drawn twice on purpose: the second frame would repeat the error if the missing file were
    // tried and reported again.
    Render();
    Screenshot second = Render();
    Log::SetConsoleEnabled(true);
    EXPECT_TRUE(Near(second.AtFromBottom(140, 480), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(second.AtFromBottom(400, 480), {255, 255, 0, 255}));
    EXPECT_EQ(logs.Errors().size(), 1u) << "the missing file is reported once, not every frame";
    std::remove((dir + "hh_ui_blue.png").c_str());
}

TEST_F(CanvasDrawTest, TextScalesWithTheCanvasAndReadsBackByOcr) {
    // Skips the whole test, including the ink checks below that need no OCR.
    if (!test::OcrAvailable()) GTEST_SKIP() << "tesseract not installed";
    auto& label = Place("LevelLabel", {135, 120}, {250, 60});
    auto& text = label.AddComponent<Text>();
    text.text = "LEVEL 1";
    text.fontSize = 36; // 72 pixels on this screen
    text.bold = true;
    text.color = {1, 1, 1, 1};
    Screenshot shot = Render();

    // The label's pixels: centre (270, 240), 500x120; lit ink inside it, none above or below.
    int minY = 1 << 20, maxY = -1;
    // Finds the lowest and highest rows with bright pixels over the entire screen, so ink outside
    // the label would be caught too. If nothing is lit, maxY stays -1.
    for (int y = 0; y < shot.Height(); ++y)
        for (int x = 0; x < shot.Width(); ++x)
            if (shot.AtFromBottom(x, y).r > 128) {
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    ASSERT_GE(maxY, 0) << "nothing drawn";
    // The label is 60 units tall, 120 pixels, around y = 240: rows 180 to 300.
    EXPECT_GE(minY, 180);
    EXPECT_LE(maxY, 300);
    EXPECT_GT(maxY - minY, 45) << "capitals of a 72-pixel font, not of a 36-pixel one";

    // Crop counts rows from the top, so the label's upper edge at 300 from the bottom becomes row
    // 960 - 300 = 660. The left edge is 270 - 250 = 20.
    Screenshot crop = shot.Crop(20, shot.Height() - 300, 500, 120);
    std::string png = test::UniqueTempPng(::testing::TempDir(), "hh_ui_level_label");
    ASSERT_TRUE(crop.SavePng(png));
    EXPECT_EQ(test::RunOcr(png), "LEVEL 1");
    std::remove(png.c_str());
}

} // namespace
} // namespace engine
