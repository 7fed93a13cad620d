// Text: layout maths headless, then real glyphs on screen, read back by OCR from a crop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <unistd.h>

#include "Ocr.h"
#include "OffscreenGl.h"
#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/FontLocator.h"

namespace engine {
namespace {

TEST(FontTest, MeasuresLinesAndWrapsBetweenWords) {
    Font font;
    ASSERT_TRUE(font.Load(FontLocator::Find(FontWeight::Regular)));
    glm::vec2 one = font.Measure("LEVEL 1", 40.0f);
    EXPECT_GT(one.x, 40.0f * 3);
    EXPECT_LT(one.x, 40.0f * 7);
    float lineBox = font.Ascent(40.0f) - font.Descent(40.0f);
    EXPECT_FLOAT_EQ(one.y, lineBox);
    EXPECT_NEAR(font.Measure("LEVEL 1", 80.0f).x, 2.0f * one.x, 0.01f) << "sizes scale linearly";

    // A width that holds one word puts each word on its own line; an explicit break does too.
    glm::vec2 wrapped = font.Measure("LEVEL 1", 40.0f, one.x * 0.8f);
    EXPECT_FLOAT_EQ(wrapped.y, font.LineHeight(40.0f) + lineBox);
    EXPECT_LT(wrapped.x, one.x);
    EXPECT_FLOAT_EQ(font.Measure("LEVEL\n1", 40.0f).y, wrapped.y);
    EXPECT_EQ(font.Measure("", 40.0f), glm::vec2(0.0f));
    // A word longer than the line stays whole instead of vanishing.
    EXPECT_FLOAT_EQ(font.Measure("LEVEL", 40.0f, 5.0f).x, font.Measure("LEVEL", 40.0f).x);
    // Malformed UTF-8 is drawn as a fallback glyph, one per bad byte, and measures like it.
    EXPECT_FLOAT_EQ(font.Measure("A\xff", 40.0f).x, font.Measure("A?", 40.0f).x);
    // Well-formed multi-byte characters are one glyph each, not a run of fallbacks.
    EXPECT_LT(font.Measure("\xC3\xA9", 40.0f).x, font.Measure("??", 40.0f).x);     // e acute
    EXPECT_LT(font.Measure("\xE2\x82\xAC", 40.0f).x, font.Measure("??", 40.0f).x); // euro sign
    // The font keeps its line-breaking buffers between calls: a short text measured right after a
    // long wrapped one is measured as on a font that never saw it.
    Font fresh;
    ASSERT_TRUE(fresh.Load(FontLocator::Find(FontWeight::Regular)));
    font.Measure("LEVEL 1 LEVEL 1 LEVEL 1\nLEVEL 1", 40.0f, one.x * 0.8f);
    EXPECT_EQ(font.Measure("1", 40.0f), fresh.Measure("1", 40.0f));
    font.Measure("\n\n\n", 40.0f);
    EXPECT_EQ(font.Measure("LEVEL 1", 40.0f, one.x * 0.8f), wrapped);
}

// What cannot be a font is one error line and leaves no font loaded, also where one was: the
// file's own offsets are checked before they are followed.
TEST(FontTest, WhatIsNotAFontIsOneErrorLine) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("hh-font-test-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string real;
    {
        std::ifstream in(FontLocator::Find(FontWeight::Regular), std::ios::binary);
        real.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_GT(real.size(), 4096u);
    std::string farTable = real.substr(0, 64);
    farTable[12 + 8] = '\x7f'; // the first table's offset, now far past the end
    const struct {
        const char* name;
        std::string bytes; // written to the file; a folder where "dir"
    } cases[] = {
        {"missing", ""},
        {"dir", ""},
        {"empty", ""},
        {"short", "abc"},
        {"text", std::string(200, 'x')},
        {"truncated", real.substr(0, real.size() / 8)},
        {"header", real.substr(0, 12)},
        {"farTable", farTable},
    };
    Log::SetConsoleEnabled(false);
    for (const auto& c : cases) {
        const fs::path file = dir / c.name;
        if (std::string(c.name) == "dir") {
            fs::create_directories(file);
        } else if (std::string(c.name) != "missing") {
            std::ofstream(file, std::ios::binary) << c.bytes;
        }
        LogCapture logs;
        Font font;
        ASSERT_TRUE(font.Load(FontLocator::Find(FontWeight::Regular)));
        EXPECT_FALSE(font.Load(file.string())) << c.name;
        EXPECT_FALSE(font.IsLoaded()) << c.name;
        EXPECT_EQ(font.Measure("A", 40.0f), glm::vec2(0.0f)) << c.name;
        EXPECT_EQ(logs.Errors().size(), 1u) << c.name;
        // And it loads a real font again afterwards.
        EXPECT_TRUE(font.Load(FontLocator::Find(FontWeight::Regular))) << c.name;
        EXPECT_GT(font.Measure("A", 40.0f).x, 0.0f) << c.name;
    }
    Log::SetConsoleEnabled(true);
    fs::remove_all(dir);
}

class TextTest : public test::OffscreenGl {
protected:
    // Renders the label white on black and returns the bounding box of its lit pixels,
    // bottom-left origin: (minX, minY, maxX, maxY).
    glm::ivec4 DrawnBounds(Screenshot& shot, FontId font, const char* text, float size, const PixelRect& rect,
                           HorizontalAlign h, VerticalAlign v) {
        Camera cam;
        renderer->BeginFrame(cam, {0, 0, 0, 1});
        renderer->DrawText(font, text, size, rect, h, v, {1, 1, 1, 1});
        renderer->EndFrame();
        shot = Screenshot::ReadPixels();
        window->SwapBuffers();
        glm::ivec4 box(1 << 20, 1 << 20, -1, -1);
        for (int y = 0; y < shot.Height(); ++y) {
            for (int x = 0; x < shot.Width(); ++x) {
                if (shot.AtFromBottom(x, y).r < 128) continue;
                box = glm::ivec4(std::min(box.x, x), std::min(box.y, y), std::max(box.z, x), std::max(box.w, y));
            }
        }
        return box;
    }
};

TEST_F(TextTest, LevelLabelReadsBackByOcr) {
    if (!test::OcrAvailable()) GTEST_SKIP() << "tesseract not installed";
    const PixelRect rect{20, 420, 500, 120};
    Screenshot shot;
    glm::ivec4 box =
        DrawnBounds(shot, renderer->BoldFont(), "LEVEL 1", 72.0f, rect, HorizontalAlign::Center, VerticalAlign::Middle);
    ASSERT_GE(box.z, 0) << "nothing drawn";
    // The widget's crop, in image rows (top-down).
    Screenshot crop =
        shot.Crop(int(rect.x), shot.Height() - int(rect.y + rect.height), int(rect.width), int(rect.height));
    std::string png = test::UniqueTempPng(::testing::TempDir(), "hh_level_label");
    ASSERT_TRUE(crop.SavePng(png));
    EXPECT_EQ(test::RunOcr(png), "LEVEL 1");
    std::remove(png.c_str());
}

// A phone's 3x screen draws a big label's punch at well over 256 px: past what one atlas holds,
// it is drawn stretched from the largest atlas, without an error line.
TEST_F(TextTest, HugeTextIsDrawnWithoutAnError) {
    const PixelRect rect{0, 0, 540, 960};
    size_t errors = Log::ErrorCount();
    Screenshot shot;
    glm::ivec4 box =
        DrawnBounds(shot, renderer->BoldFont(), "8", 450.0f, rect, HorizontalAlign::Center, VerticalAlign::Middle);
    EXPECT_EQ(Log::ErrorCount(), errors);
    ASSERT_GE(box.z, 0) << "nothing drawn";
    // A digit's ink is about 0.73 of the size in DejaVu Sans Bold.
    EXPECT_NEAR(box.w - box.y, 450.0f * 0.73f, 450.0f * 0.1f);
}

// A text that brings glyphs its size's atlas lacks bakes that atlas again in the middle of a
// frame: the glyphs queued before it keep drawing from the texture they were laid out on, and the
// grown atlas draws every glyph as the first one did.
TEST_F(TextTest, GlyphsQueuedBeforeTheirAtlasGrowsKeepTheirPixels) {
    const PixelRect top{20, 500, 500, 80}, bottom{20, 300, 500, 80};
    auto frame = [&](std::vector<std::pair<const char*, PixelRect>> texts) {
        Camera cam;
        renderer->BeginFrame(cam, {0, 0, 0, 1});
        for (const auto& [text, rect] : texts) {
            renderer->DrawText(renderer->BoldFont(), text, 41.0f, rect, HorizontalAlign::Center, VerticalAlign::Middle,
                               {1, 1, 1, 1});
        }
        renderer->EndFrame();
        Screenshot shot = Screenshot::ReadPixels();
        window->SwapBuffers();
        return shot;
    };
    auto crop = [](const Screenshot& shot, const PixelRect& r) {
        return shot.Crop(int(r.x), shot.Height() - int(r.y + r.height), int(r.width), int(r.height)).Pixels();
    };
    auto lit = [](const std::vector<uint8_t>& rgba) {
        return std::count_if(rgba.begin(), rgba.end(), [](uint8_t c) { return c > 128; });
    };
    const Screenshot alone = frame({{"HOP 42", top}});
    const Screenshot grown = frame({{"HOP 42", top}, {"jump, then land", bottom}});
    const Screenshot again = frame({{"HOP 42", top}, {"jump, then land", bottom}});
    ASSERT_GT(lit(crop(alone, top)), 100);
    EXPECT_EQ(crop(grown, top), crop(alone, top)) << "the glyphs laid out before the atlas grew";
    EXPECT_GT(lit(crop(grown, bottom)), 100);
    EXPECT_EQ(again.Pixels(), grown.Pixels()) << "the same glyphs from the grown atlas";
}

// Digits come with an atlas's first bake, so a counter that changes as it plays bakes nothing;
// a glyph the size has not drawn yet bakes it again once.
TEST_F(TextTest, AnAtlasIsBakedAgainOnlyForAGlyphItLacks) {
    Font font;
    ASSERT_TRUE(font.Load(FontLocator::Find(FontWeight::Bold)));
    const PixelRect rect{0, 0, 400, 100};
    std::vector<GlyphQuad> quads;
    auto bakedFor = [&](const char* text) {
        quads.clear();
        const Texture* atlas =
            font.Layout(text, 60.0f, rect, HorizontalAlign::Left, VerticalAlign::Middle, false, quads);
        return atlas ? atlas->Id() : 0u;
    };
    const unsigned first = bakedFor("SCORE 0");
    ASSERT_NE(first, 0u);
    const std::vector<GlyphQuad> score = quads;
    EXPECT_EQ(bakedFor("SCORE 1234567890"), first);
    EXPECT_EQ(bakedFor("SCORE"), first);
    const size_t bytes = font.AtlasBytes();
    const unsigned grown = bakedFor("SCORE \xC3\xA9"); // e acute
    EXPECT_NE(grown, first);
    EXPECT_GT(font.AtlasBytes(), bytes);
    EXPECT_EQ(bakedFor("SCORE 0 \xC3\xA9"), grown);
    // The glyphs land where they did; only where they sit in the atlas changed.
    bakedFor("SCORE 0");
    ASSERT_EQ(quads.size(), score.size());
    for (size_t i = 0; i < quads.size(); ++i) {
        EXPECT_EQ(quads[i].min, score[i].min) << i;
        EXPECT_EQ(quads[i].max, score[i].max) << i;
    }
    EXPECT_EQ(font.AtlasCount(), 1u);
}

TEST_F(TextTest, AlignmentPlacesTheBlockInsideItsRect) {
    const PixelRect rect{40, 300, 460, 300};
    const float size = 48.0f;
    const Font* font = renderer->GetFont(renderer->RegularFont());
    glm::vec2 measured = renderer->MeasureText(renderer->RegularFont(), "Hop", size);
    struct Case {
        HorizontalAlign h;
        VerticalAlign v;
    } cases[] = {{HorizontalAlign::Left, VerticalAlign::Top},
                 {HorizontalAlign::Center, VerticalAlign::Middle},
                 {HorizontalAlign::Right, VerticalAlign::Bottom}};
    for (const auto& c : cases) {
        Screenshot shot;
        glm::ivec4 box = DrawnBounds(shot, renderer->RegularFont(), "Hop", size, rect, c.h, c.v);
        ASSERT_GE(box.z, 0);
        SCOPED_TRACE(int(c.h));
        // Ink sits inside the advance box by a few pixels of side bearing.
        const float slack = size * 0.15f;
        float inkCentreX = (box.x + box.z) * 0.5f;
        float expectedX = c.h == HorizontalAlign::Left     ? rect.x
                          : c.h == HorizontalAlign::Center ? rect.Centre().x
                                                           : rect.x + rect.width;
        float drawnX = c.h == HorizontalAlign::Left ? box.x : c.h == HorizontalAlign::Center ? inkCentreX : box.z;
        EXPECT_NEAR(drawnX, expectedX, slack);
        EXPECT_LE(box.z - box.x, measured.x + 1.0f);
        // Vertically: capitals reach near the ascent line, the 'p' descends below the baseline.
        float blockTop = c.v == VerticalAlign::Top      ? rect.y + rect.height
                         : c.v == VerticalAlign::Bottom ? rect.y + measured.y
                                                        : rect.Centre().y + measured.y * 0.5f;
        float baseline = blockTop - font->Ascent(size);
        EXPECT_LE(box.w, blockTop);
        EXPECT_GT(box.w, baseline + size * 0.6f); // cap height of 'H'
        EXPECT_LT(box.y, baseline - size * 0.1f); // the descender
        EXPECT_GE(box.y, blockTop - measured.y - 1.0f);
    }
    EXPECT_EQ(font->AtlasCount(), 1u) << "one atlas per size, reused";
}

} // namespace
} // namespace engine
