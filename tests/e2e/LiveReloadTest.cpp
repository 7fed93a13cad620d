// --watch in one process: the game in an off-screen window on a copy of data/, a level file of
// that copy saved while it runs, broken, and mended.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/GameApp.h"
#include "app/LiveReload.h"
#include "app/PlayMode.h"
#include "engine/loop/Engine.h"
#include "game/GameSeam.h"
#include "game/combat/Player.h"
#include "game/play/LevelManager.h"
#include "tests/support/RunGame.h"
#include "tests/support/ShippedLevels.h"

using namespace hoophop;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

struct LiveReloadTest : ::testing::Test {
    fs::path dir = test::TempDir("watch");
    fs::path data;
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (!std::getenv("XDG_RUNTIME_DIR")) setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
        data = test::CopyData(dir);
    }
    ~LiveReloadTest() override { fs::remove_all(dir); }

    // The file of the level played first, found through the copy's own list of levels.
    fs::path FirstLevelFile() {
        const std::string id = test::ShippedLevels(data).Id(0);
        json levels = json::parse(std::ifstream(data / "config/levels.json"));
        for (const auto& path : levels["fields"]["_levelsData"]) {
            fs::path file = data / (path.get<std::string>() + ".json");
            if (json::parse(std::ifstream(file))["fields"]["Id"] == id) return file;
        }
        throw std::runtime_error("no file for level " + id);
    }
    // Frames until `done`, at most `limit`; the watcher's quiet wait is real time, so the frames
    // are given a moment each.
    template <class F>
    bool StepUntil(GameApp& app, F&& done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            if (!app.Step()) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    static Player* ThePlayer() {
        auto* root = LevelManager::Instance().LevelRoot();
        return root ? root->GetComponentInChildren<Player>() : nullptr;
    }
};

} // namespace

TEST_F(LiveReloadTest, ASavedLevelIsRebuiltWhereThePlayerStoodAndBrokenContentWaitsForItsFix) {
    const size_t platforms = test::ShippedLevels(data).At(0).Platforms.size();
    AppOptions o;
    o.watch = true;
    o.mute = true;
    o.quiet = true;
    o.frames = 100000; // the simulated clock: frames as fast as they come
    o.dataDir = data.string();
    o.saveFile = (dir / "prefs.json").string();
    o.eventsFile = (dir / "events.jsonl").string();
    o.level = 1;
    o.platform = 1;
    GameApp app(o);
    ASSERT_FALSE(app.Start().has_value());
    ASSERT_TRUE(StepUntil(app, [&] {
        auto* model = LevelManager::Instance().CurrentLevelModel();
        return !StartingAtPlatform() && CurrentPlatform() == 1 && model && model->PlatformCount() == platforms + 2;
    }));

    // The player moves on to the level's last own platform; then the level's sky is saved.
    ASSERT_TRUE(ThePlayer() && ThePlayer()->LandOn(platforms));
    const fs::path level = FirstLevelFile();
    const std::string good = test::ReadFile(level);
    json edited = json::parse(good);
    edited["fields"]["skyColor"] = "#e07030";
    std::ofstream(level) << edited.dump(1);
    auto skyIsNew = [] {
        auto* data = engine::Engine::CurrentOrNull() ? LevelManager::Instance().CurrentLevelData() : nullptr;
        return data && glm::distance(data->skyColor, glm::vec4(224, 112, 48, 255) / 255.0f) < 1e-3f &&
               !StartingAtPlatform();
    };
    ASSERT_TRUE(StepUntil(app, skyIsNew)) << "the saved sky never came";
    EXPECT_EQ(CurrentPlatform(), platforms) << "rebuilt where the player stood";

    // Broken: the run goes, and the window shows the problems instead of the game ending.
    std::ofstream(level) << "{ \"asset\": \"LevelData\", \"fields\": ";
    ASSERT_TRUE(StepUntil(app, [] { return engine::Engine::CurrentOrNull() == nullptr; })) << "still on the old run";
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(app.Step()) << "the problems screen keeps the run going";

    // Mended: the game comes back on the same platform.
    std::ofstream(level) << good;
    ASSERT_TRUE(StepUntil(app, [&] {
        return engine::Engine::CurrentOrNull() && !StartingAtPlatform() && CurrentPlatform() == platforms;
    }));
    EXPECT_EQ(app.Finish(), 0);
}

TEST_F(LiveReloadTest, ARunThatEndsOnItsProblemsScreenIsNotACleanEndAndKeepsToItsFrames) {
    std::ofstream(FirstLevelFile()) << "{ \"asset\": \"LevelData\", \"fields\": ";
    AppOptions o;
    o.watch = true;
    o.mute = true;
    o.quiet = true;
    o.frames = 5;
    o.dataDir = data.string();
    o.saveFile = (dir / "prefs.json").string();
    o.screenshotFile = (dir / "shot.png").string();
    GameApp app(o);
    ASSERT_FALSE(app.Start().has_value()) << "broken content is shown, not a failed start";
    int steps = 0;
    while (app.Step() && steps < 100) ++steps;
    EXPECT_EQ(steps, 5) << "--frames ends the problems screen too";
    EXPECT_EQ(app.Finish(), 2) << "the screenshot asked for was never taken";
    EXPECT_FALSE(fs::exists(dir / "shot.png"));
}

// Content mended under a --level it no longer has: the window names the level asked, not an
// empty list of problems.
TEST_F(LiveReloadTest, AMendedRunThatCannotStartAtTheLevelAskedSaysWhy) {
    const size_t levels = test::ShippedLevels(data).Count();
    const fs::path level = FirstLevelFile();
    const std::string good = test::ReadFile(level);
    std::ofstream(level) << "{ \"asset\": \"LevelData\", \"fields\": ";
    AppOptions o;
    o.watch = true;
    o.mute = true;
    o.quiet = true;
    o.frames = 100000;
    o.dataDir = data.string();
    o.saveFile = (dir / "prefs.json").string();
    o.level = static_cast<int>(levels) + 1;
    PlayMode play(o);
    ASSERT_EQ(play.Start(), StepResult::Continue) << "broken content is shown, not a failed start";
    ASSERT_FALSE(play.ShownProblems().empty());

    std::ofstream(level) << good;
    const std::string asked = AppOptions::LevelPastTheOrder(o.level, levels);
    auto saysWhy = [&] {
        auto shown = play.ShownProblems();
        return std::find(shown.begin(), shown.end(), asked) != shown.end();
    };
    bool said = false;
    for (int i = 0; i < 600 && !said; ++i) {
        ASSERT_EQ(play.Step(), StepResult::Continue);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        said = saysWhy();
    }
    EXPECT_TRUE(said) << "the problems screen after the fix does not say why no run was built";
}

TEST(LiveReload, EditorsOwnFilesAreNotContent) {
    for (const char* content : {"levels/meadow.json", "ui/hand.png", "scene.json", "*"})
        EXPECT_TRUE(LiveReload::IsContent(content)) << content;
    for (const char* notContent : {"levels/.meadow.json.swp", "levels/meadow.json~", "levels/4913", ".git/index",
                                   "levels/meadow.json.tmp", "levels/meadow.swx"})
        EXPECT_FALSE(LiveReload::IsContent(notContent)) << notContent;
}
