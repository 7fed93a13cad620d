#include <gtest/gtest.h>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/MathX.h"
#include "engine/render/Camera.h"
#include "tests/engine/render/Ocr.h"
#include "tests/support/RunGame.h"

using namespace hoophop::test;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {
struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    glm::ivec3 At(int x, int yFromTop) const {
        size_t i = (static_cast<size_t>(yFromTop) * width + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

Image Load(const fs::path& png) {
    Image img;
    int n = 0;
    unsigned char* data = stbi_load(png.c_str(), &img.width, &img.height, &n, 3);
    if (data) {
        img.rgb.assign(data, data + static_cast<size_t>(img.width) * img.height * 3);
        stbi_image_free(data);
    }
    return img;
}

// Reads the text in a rectangle (pixels from the top-left) with tesseract, one line.
std::string Ocr(const Image& img, int x, int y, int w, int h, const fs::path& dir) {
    std::vector<unsigned char> crop(static_cast<size_t>(w) * h * 3);
    for (int r = 0; r < h; ++r)
        std::copy_n(&img.rgb[(static_cast<size_t>(y + r) * img.width + x) * 3], static_cast<size_t>(w) * 3, &crop[static_cast<size_t>(r) * w * 3]);
    auto file = dir / "crop.png";
    stbi_write_png(file.c_str(), w, h, 3, crop.data(), w * 3);
    return engine::test::RunOcr(file.string());
}

json LoadData(const std::string& relative) {
    std::ifstream in(fs::path(HOOPHOP_SOURCE_DIR) / "data" / relative);
    return json::parse(in);
}
glm::vec3 Vec(const json& a) { return {a[0].get<float>(), a[1].get<float>(), a[2].get<float>()}; }

struct ScreenshotTest : ::testing::Test {
    fs::path dir = TempDir("shot");
    void SetUp() override {
        if (!engine::test::OcrAvailable()) GTEST_SKIP() << "tesseract is not installed";
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (!std::getenv("XDG_RUNTIME_DIR")) setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    }
    ~ScreenshotTest() override { fs::remove_all(dir); }
    Image Shoot(const std::string& args) {
        auto png = dir / "shot.png";
        auto run = RunGame(args + " --save '" + (dir / "s.json").string() + "' --events '" + (dir / "e.jsonl").string() +
                           "' --screenshot '" + png.string() + "'");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return Load(png);
    }
};
} // namespace

TEST_F(ScreenshotTest, MenuShowsLevelOneOverTheBuiltLevel) {
    Image img = Shoot("--frames 60");
    ASSERT_EQ(img.width, 540);
    ASSERT_EQ(img.height, 960);
    // The level label: 500x120 canvas units, 230 above the centre of a 540x960 canvas.
    EXPECT_EQ(Ocr(img, 20, 190, 500, 120, dir), "LEVEL 1");

    // Where the player's camera projects the start platform's deck and the next platform's deck.
    json player = LoadData("templates/player.json")["template"];
    json rig;
    for (auto& c : player["children"])
        if (c["name"] == "CameraRig") rig = c;
    json start = LoadData("templates/platforms/start.json")["template"];
    glm::vec3 root = Vec(start["position"]);
    glm::vec3 w0;
    for (auto& c : start["children"])
        if (c["name"] == "Waypoints") w0 = Vec(c["children"][0]["position"]);
    engine::Camera camera;
    camera.position = root + w0 + Vec(rig["position"]);
    camera.rotation = engine::MathX::Euler(Vec(rig["rotation"]));
    auto pixel = [&](glm::vec3 world) {
        glm::vec3 p = camera.WorldToScreenPoint(world, {540, 960});
        return img.At(static_cast<int>(p.x), 959 - static_cast<int>(p.y));
    };
    // The start deck (mint) just in front of the player's feet, and the sand deck of the first
    // platform (its centre lies the start platform's half length, the gap and its own half ahead).
    glm::ivec3 mint = pixel(root + glm::vec3(1.2f, 0, 1.0f));  // beside the player, not behind it
    EXPECT_GT(mint.g, mint.r + 30) << mint.r << "," << mint.g << "," << mint.b;
    EXPECT_GT(mint.b, mint.r + 30);
    glm::ivec3 sand = pixel(root + glm::vec3(1.0f, 0, 2.0f + 3.0f + 1.5f));
    EXPECT_GT(sand.r, sand.b + 30) << sand.r << "," << sand.g << "," << sand.b;
    EXPECT_GT(sand.g, sand.b + 20);
}

TEST_F(ScreenshotTest, VictoryScreenOffersTwenty) {
    // The bot wins level 1 and claims; stop while the victory screen is up.
    Image img = Shoot("--autoplay 1 --frames 640");
    // The payout label: 180x100, 50 right of the coin display at 60 above the centre.
    EXPECT_EQ(Ocr(img, 230, 370, 180, 100, dir), "+20");
}
