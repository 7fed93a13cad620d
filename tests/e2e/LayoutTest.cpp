// The interface at the window shapes the game is laid out for, checked on the pictures the
// screenshot set takes (the same command that makes the README's pictures): every label inside
// the window, big enough to read and at least 4.5:1 against what is drawn round its letters; no
// two pieces of interface partly over each other; the next ring inside the view and below the
// top band; the hints clear of the character.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "tests/support/Picture.h"
#include "tests/support/RunGame.h"

using namespace hoophop::test;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

glm::vec3 Pixel(const Picture& p, int x, int y) { return glm::vec3(p.At(x, y)); }

// Relative luminance of an sRGB colour (0..255 a channel).
float Luminance(glm::vec3 c) {
    auto lin = [](float v) {
        v /= 255.0f;
        return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}
float Contrast(glm::vec3 a, glm::vec3 b) {
    float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

struct Box {
    float x, y, w, h;
    static Box Of(const json& r) {
        return {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
    }
    bool Overlaps(const Box& o, float slack = 0.5f) const {
        return x + slack < o.x + o.w && o.x + slack < x + w && y + slack < o.y + o.h && o.y + slack < y + h;
    }
    bool Holds(const Box& o, float slack = 0.5f) const {
        return o.x >= x - slack && o.y >= y - slack && o.x + o.w <= x + w + slack && o.y + o.h <= y + h + slack;
    }
};

// The label's contrast on the picture: its letters (the pixels of its colour inside its box)
// against the pixels drawn two pixels out from them (the outline, the plate or the scene behind).
// The figure is the 10th percentile over those surrounding pixels, so a few stray ones do not
// decide it but a part of the label on a pale patch does. Negative when no letter is found.
float LabelContrast(const Picture& pic, const Box& box, glm::vec3 colour) {
    int x0 = std::max(0, static_cast<int>(box.x)), y0 = std::max(0, static_cast<int>(box.y));
    int x1 = std::min(pic.width, static_cast<int>(box.x + box.w)),
        y1 = std::min(pic.height, static_cast<int>(box.y + box.h));
    int w = x1 - x0, h = y1 - y0;
    if (w <= 4 || h <= 4) return -1.0f;
    std::vector<char> ink(static_cast<size_t>(w) * h, 0);
    int inkCount = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (glm::distance(Pixel(pic, x0 + x, y0 + y), colour) < 60.0f) {
                ink[static_cast<size_t>(y) * w + x] = 1;
                ++inkCount;
            }
    if (inkCount < 30) return -1.0f;
    auto near = [&](int x, int y, int r) {
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                int xx = x + dx, yy = y + dy;
                if (xx >= 0 && yy >= 0 && xx < w && yy < h && ink[static_cast<size_t>(yy) * w + xx]) return true;
            }
        return false;
    };
    std::vector<float> around;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (!near(x, y, 1) && near(x, y, 2)) around.push_back(Contrast(colour, Pixel(pic, x0 + x, y0 + y)));
    if (around.empty()) return -1.0f;
    std::sort(around.begin(), around.end());
    return around[around.size() / 10];
}

struct Shape {
    int width, height;
};

struct LayoutTest : ::testing::TestWithParam<Shape> {
    static inline const char* SHOTS[] = {"menu", "play", "play-2", "play-3", "victory", "giveup", "fail"};
    fs::path dir = TempDir("layout");
    std::string name;
    void SetUp() override {
        const Shape& s = GetParam();
        name = std::to_string(s.width) + "x" + std::to_string(s.height);
        auto data = CopyData(dir);
        // This shape alone, so that the shapes run side by side.
        std::ofstream(data / "config" / "screenshot_resolutions.json") << json{
            {"asset", "ScreenshotResolutions"},
            {"fields",
             {{"resolutions", json::array({{{"name", name}, {"width", s.width}, {"height", s.height}}})},
              {"currentIndex", 0}}}}.dump();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
        auto run =
            RunGame("--quiet --data '" + data.string() + "' --screenshot-set '" + (dir / "shots").string() + "'");
        ASSERT_EQ(run.exitCode, 0) << run.output;
    }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_P(LayoutTest, EveryScreenIsWholeReadableAndClearOfTheCharacter) {
    for (const char* shot : SHOTS) {
        SCOPED_TRACE(name + " " + shot);
        Picture pic = LoadPicture(dir / "shots" / (name + "-" + shot + ".png"));
        json layout = json::parse(std::ifstream(dir / "shots" / (name + "-" + shot + ".json")));
        ASSERT_EQ(pic.width, GetParam().width);
        ASSERT_EQ(pic.height, GetParam().height);
        // What a backdrop covers (the screen behind a panel or a popup) is not this screen's.
        const json& all = layout["elements"];
        size_t first = 0;
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i]["backdrop"].get<bool>()) first = i + 1;
        // Pieces parked wholly off the screen (a panel waiting to slide in) are not in the picture.
        const Box window{0, 0, static_cast<float>(pic.width), static_cast<float>(pic.height)};
        std::vector<json> pieces;
        for (size_t i = first; i < all.size(); ++i)
            if (window.Overlaps(Box::Of(all[i]["rect"]))) pieces.push_back(all[i]);
        ASSERT_FALSE(pieces.empty());

        int labels = 0;
        for (const json& e : pieces) {
            std::string path = e["path"];
            Box box = Box::Of(e["rect"]);
            EXPECT_TRUE(window.Holds(box, 1.0f)) << path << " leaves the window";
            if (e["kind"] != "text") continue;
            ++labels;
            EXPECT_GE(e["fontPixels"].get<float>(), 16.0f) << path << " is too small to read";
            glm::vec3 colour(e["color"][0].get<float>(), e["color"][1].get<float>(), e["color"][2].get<float>());
            float contrast = LabelContrast(pic, box, colour);
            EXPECT_GE(contrast, 4.5f) << path << " '" << e["text"].get<std::string>() << "'";
        }
        EXPECT_GE(labels, 2);

        // Pieces may hold others (a label on its plate, a button on its panel) but never lie
        // partly over each other.
        for (size_t i = 0; i < pieces.size(); ++i)
            for (size_t j = i + 1; j < pieces.size(); ++j) {
                std::string a = pieces[i]["path"], b = pieces[j]["path"];
                if (b.rfind(a + "/", 0) == 0 || a.rfind(b + "/", 0) == 0 || a == b) continue;
                Box ba = Box::Of(pieces[i]["rect"]), bb = Box::Of(pieces[j]["rect"]);
                EXPECT_FALSE(ba.Overlaps(bb) && !ba.Holds(bb) && !bb.Holds(ba)) << a << " and " << b << " overlap";
            }

        if (std::string(shot) != "menu" && std::string(shot).rfind("play", 0) != 0) continue;
        // The next ring: in front of the camera, inside the picture, below the top band.
        ASSERT_TRUE(layout.contains("ring") && layout.contains("topBand"));
        const json& ring = layout["ring"];
        EXPECT_GT(ring[2].get<float>(), 0.0f);
        EXPECT_GE(ring[0].get<float>(), 0.0f);
        EXPECT_LE(ring[0].get<float>(), pic.width);
        EXPECT_GT(ring[1].get<float>(), layout["topBand"].get<float>()) << "the ring is under the top band";
        EXPECT_LE(ring[1].get<float>(), pic.height);
        // The hints stay off the character.
        Box character = Box::Of(layout["character"]);
        EXPECT_TRUE(window.Holds(character, 1.0f));
        for (const json& e : pieces) {
            std::string path = e["path"];
            if (path.find("TapToPlay") == std::string::npos && path.find("Hint") == std::string::npos) continue;
            EXPECT_FALSE(Box::Of(e["rect"]).Overlaps(character)) << path << " sits over the character";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, LayoutTest,
                         ::testing::Values(Shape{540, 960}, Shape{720, 1280}, Shape{1080, 1920}, Shape{900, 600},
                                           Shape{1280, 1024}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

} // namespace
