#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/MathX.h"
#include "engine/render/Camera.h"
#include "engine/render/Screenshot.h"
#include "tests/engine/render/Ocr.h"
#include "tests/support/RunGame.h"

using namespace hoophop::test;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {
// The game's PNG, read back; none when the file is missing or not a PNG.
std::optional<engine::Screenshot> Load(const fs::path& png) {
    int width = 0, height = 0, channels = 0;
    unsigned char* data = stbi_load(png.c_str(), &width, &height, &channels, 4);
    if (!data) return std::nullopt;
    std::vector<uint8_t> rgba(data, data + static_cast<size_t>(width) * height * 4);
    stbi_image_free(data);
    return engine::Screenshot(width, height, std::move(rgba));
}

// Reads the text in a rectangle (pixels from the top-left) with tesseract, one line.
std::string Ocr(const engine::Screenshot& img, int x, int y, int w, int h, const fs::path& dir) {
    const std::string file = (dir / "crop.png").string();
    if (!img.Crop(x, y, w, h).SavePng(file)) return "(the crop could not be written)";
    return engine::test::RunOcr(file);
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
    // The game's last frame; none (with the run's output reported) when the run wrote none.
    std::optional<engine::Screenshot> Shoot(const std::string& args) {
        auto png = dir / "shot.png";
        auto run = RunGame(args + " --save '" + (dir / "s.json").string() + "' --events '" +
                           (dir / "e.jsonl").string() + "' --screenshot '" + png.string() + "'");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        auto img = Load(png);
        if (!img) ADD_FAILURE() << "no screenshot at " << png << ":\n" << run.output;
        return img;
    }
};
} // namespace

TEST_F(ScreenshotTest, MenuShowsLevelOneOverTheBuiltLevel) {
    auto shot = Shoot("--frames 60");
    ASSERT_TRUE(shot);
    const engine::Screenshot& img = *shot;
    ASSERT_EQ(img.Width(), 540);
    ASSERT_EQ(img.Height(), 960);
    // The level label: 500x120 canvas units, 230 above the centre of a 540x960 canvas.
    EXPECT_EQ(Ocr(img, 20, 190, 500, 120, dir), "LEVEL 1");

    // Where the player's camera projects the start platform's deck and the next platform's deck.
    json player = LoadData("templates/player.json")["template"];
    // The camera rig hangs under the shaker's node, which rests at its own place.
    json rig, shaker;
    for (auto& c : player["children"])
        if (c["name"] == "CameraShaker") shaker = c;
    for (auto& c : shaker["children"])
        if (c["name"] == "CameraRig") rig = c;
    glm::vec3 shakerAt = shaker.contains("position") ? Vec(shaker["position"]) : glm::vec3(0.0f);
    json start = LoadData("templates/platforms/start.json")["template"];
    glm::vec3 root = Vec(start["position"]);
    glm::vec3 w0;
    for (auto& c : start["children"])
        if (c["name"] == "Waypoints") w0 = Vec(c["children"][0]["position"]);
    engine::Camera camera;
    camera.position = root + w0 + shakerAt + Vec(rig["position"]);
    camera.rotation = engine::MathX::Euler(Vec(rig["rotation"]));
    auto pixel = [&](glm::vec3 world) {
        glm::vec3 p = camera.WorldToScreenPoint(world, {540, 960});
        return glm::ivec3(img.AtFromBottom(static_cast<int>(p.x), static_cast<int>(p.y)));
    };
    // The start deck (mint) just in front of the player's feet, and the sand deck of the first
    // platform (its centre lies the start platform's half length, the gap and its own half ahead).
    glm::ivec3 mint = pixel(root + glm::vec3(1.2f, 0, 1.0f)); // beside the player, not behind it
    EXPECT_GT(mint.g, mint.r + 30) << mint.r << "," << mint.g << "," << mint.b;
    EXPECT_GT(mint.b, mint.r + 30);
    glm::ivec3 sand = pixel(root + glm::vec3(1.0f, 0, 2.0f + 3.0f + 1.5f));
    EXPECT_GT(sand.r, sand.b + 30) << sand.r << "," << sand.g << "," << sand.b;
    EXPECT_GT(sand.g, sand.b + 20);
}

TEST_F(ScreenshotTest, VictoryScreenOffersTwenty) {
    // The bot wins level 1 and claims; stop while the victory screen is up, a little after the
    // claim (found by a headless run of the same play, as long as the first level takes).
    auto run = RunGame("--headless --autoplay 1 --save '" + (dir / "h.json").string() + "' --events '" +
                       (dir / "h.jsonl").string() + "'");
    const std::string mark = "autoplay: claimed the coins at frame ";
    auto at = run.output.find(mark);
    ASSERT_NE(at, std::string::npos) << run.output;
    uint64_t claim = std::stoull(run.output.substr(at + mark.size()));
    auto img = Shoot("--autoplay 1 --frames " + std::to_string(claim + 40));
    ASSERT_TRUE(img);
    ASSERT_EQ(img->Width(), 540);
    ASSERT_EQ(img->Height(), 960);
    // The payout label: 180x100, 50 right of the coin display at 100 above the centre.
    EXPECT_EQ(Ocr(*img, 230, 330, 180, 100, dir), "+20");
}

TEST_F(ScreenshotTest, LosingTheWindowShowsThePausedOverlay) {
    auto script = dir / "pause.jsonl";
    std::ofstream(script) << R"({"frame": 20, "type": "focus_lost"})"
                          << "\n";
    auto img = Shoot("--frames 40 --input '" + script.string() + "'");
    ASSERT_TRUE(img);
    // The title: 500x130 canvas units, 10 above the centre; the hint below it.
    EXPECT_EQ(Ocr(*img, 20, 405, 500, 130, dir), "PAUSED");
    EXPECT_EQ(Ocr(*img, 40, 535, 460, 70, dir), "TAP TO RESUME");
}
