#include <gtest/gtest.h>

#include <climits>

#include "engine/core/SceneObject.h"
#include "game/combat/Player.h"
#include "game/play/LevelManager.h"
#include "tests/support/GameFixture.h"

using namespace hoophop;

namespace {
struct LevelBuildTest : test::GameFixture {
    LevelData& Level() { return *LevelManager::Instance().CurrentLevelData(); }
    size_t Platforms() {
        auto* model = LevelManager::Instance().CurrentLevelModel();
        return model ? model->PlatformCount() : 0;
    }
    bool HasPlayer() {
        auto* root = LevelManager::Instance().LevelRoot();
        return root && root->GetComponentInChildren<Player>() != nullptr;
    }
};
} // namespace

// Frame 0 is the frame in which the menu asks for the level (the first frame of the run, whose
// first-frame step shows the menu). Frame 1 builds the start platform, the first level platform,
// the background and the player; each later frame adds one platform, the finish platform last.
struct BuildCase {
    int levelPlatforms;
    std::vector<size_t> platformsAfterFrame; // model size after frames 0, 1, 2, ...
};

class LevelBuildFrames : public LevelBuildTest, public ::testing::WithParamInterface<BuildCase> {};

TEST_P(LevelBuildFrames, FollowTheFrameTable) {
    BuildScene();
    auto* levels = flow->levels;
    auto platform = levels->_levelsData[0]->Platforms.front();
    levels->_levelsData[0]->Platforms.assign(static_cast<size_t>(GetParam().levelPlatforms), platform);
    std::vector<size_t> seen;
    std::vector<bool> player;
    for (size_t f = 0; f < GetParam().platformsAfterFrame.size(); ++f) {
        Frames(1);
        seen.push_back(Platforms());
        player.push_back(HasPlayer());
    }
    EXPECT_EQ(seen, GetParam().platformsAfterFrame);
    EXPECT_FALSE(player[0]);
    EXPECT_TRUE(player[1]);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Level, LevelBuildFrames,
                         ::testing::Values(BuildCase{0, {0, 2, 2, 2}},        // finish right after start
                                           BuildCase{1, {0, 2, 3, 3}},        // finish in frame 2
                                           BuildCase{3, {0, 2, 3, 4, 5, 5}}), // third in frame 3, finish in 4
                         [](const auto& info) { return std::to_string(info.param.levelPlatforms) + "Platforms"; });

TEST_F(LevelBuildTest, EachStartPointLiesTheGapAheadOfThePreviousFinishPoint) {
    BuildScene();
    Frames(6);
    auto& model = *LevelManager::Instance().CurrentLevelModel();
    ASSERT_EQ(model.PlatformCount(), 3u);
    float gap = flow->levels->DistancePlatforms();
    for (size_t i = 1; i < model.PlatformCount(); ++i) {
        auto& prev = model.PlatformAt(i - 1).FinishPlatform();
        glm::vec3 expected = prev.Position() + prev.Forward() * gap;
        glm::vec3 start = model.PlatformAt(i).StartPlatform().Position();
        EXPECT_LT(glm::distance(start, expected), 1e-4f) << "platform " << i;
    }
    // The level root is named after the level and hangs under the manager.
    auto* root = LevelManager::Instance().LevelRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Name(), Level().Id);
    EXPECT_EQ(root->Parent(), &LevelManager::Instance().Object());
    EXPECT_NE(root->Find("Projectiles"), nullptr);
}

TEST_F(LevelBuildTest, ANewLevelChangeStopsAnOlderBuildFromAddingToTheNewModel) {
    BuildScene();
    auto platform = flow->levels->_levelsData[0]->Platforms.front();
    flow->levels->_levelsData[0]->Platforms.assign(4, platform);
    Frames(2); // frame 1 built start + first platform; three more are pending
    LevelManager::Instance().GoToLevel();
    EXPECT_EQ(Platforms(), 0u); // a new, empty model at once
    Frames(1);                  // the old build wakes and stops; the new one places two
    EXPECT_EQ(Platforms(), 2u);
    Frames(10);
    EXPECT_EQ(Platforms(), 6u); // exactly one chain: start, four platforms, finish
}

namespace {
// Asks for a level change from inside a frame's update, as a button's click does.
struct ChangeInUpdate : engine::Component {
    HH_COMPONENT(ChangeInUpdate)
public:
    bool armed = false;

protected:
    void OnUpdate() override {
        if (armed) LevelManager::Instance().GoToLevel();
        armed = false;
    }
};
} // namespace

// Level changes asked for together, or the second in the next frame's update (before the first
// resumes) or later: one level root stands at the end, holding exactly one chain.
class TwoLevelChanges : public LevelBuildTest, public ::testing::WithParamInterface<int> {};

TEST_P(TwoLevelChanges, LeaveOneLevelRoot) {
    BuildScene();
    auto& caller = engine.GetScene().CreateObject("Caller").AddComponent<ChangeInUpdate>();
    Frames(8); // the first level is built
    LevelManager::Instance().GoToLevel();
    if (GetParam() == 0) LevelManager::Instance().GoToLevel();
    else {
        Frames(GetParam() - 1);
        caller.armed = true;
    }
    Frames(10);
    auto& manager = LevelManager::Instance().Object();
    int roots = 0;
    for (size_t i = 0; i < manager.ChildCount(); ++i)
        if (manager.GetChild(i).Name() == Level().Id) ++roots;
    EXPECT_EQ(roots, 1);
    EXPECT_EQ(Platforms(), Level().Platforms.size() + 2);
    EXPECT_EQ(LevelManager::Instance().LevelRoot()->GetComponentsInChildren<Player>().size(), 1u);
    EXPECT_TRUE(log.Errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Level, TwoLevelChanges, ::testing::Values(0, 1, 2),
                         [](const auto& info) { return "SecondAfter" + std::to_string(info.param) + "Frames"; });

TEST_F(LevelBuildTest, OrderOfPlayWrapsAndTheCounterIsStored) {
    BuildScene();
    auto* levels = flow->levels;
    auto* second = new LevelData(*levels->_levelsData[0]); // a copy of the asset with another id
    flow->Keep(std::shared_ptr<LevelData>(second));
    second->Id = "second";
    levels->_levelsData.emplace_back(second);
    levels->_levelsToPlay = {{"Level_1"}, {"second"}, {"Level_1"}};
    std::vector<std::string> picked;
    for (int level = 0; level < 8; ++level) picked.push_back(levels->GetLevelData(level)->Id);
    EXPECT_EQ(picked, (std::vector<std::string>{"Level_1", "second", "Level_1", "Level_1", "second", "Level_1",
                                                "Level_1", "second"}));
    levels->_levelsToPlay = {{"missing"}};
    EXPECT_EQ(levels->GetLevelData(0), nullptr);
    // Left out, the order of play is the levels' own list.
    levels->_levelsToPlay.clear();
    EXPECT_EQ(levels->GetLevelData(0)->Id, "Level_1");
    EXPECT_EQ(levels->GetLevelData(3)->Id, "second");
    levels->_levelsData.clear();
    EXPECT_THROW(levels->GetLevelData(0), engine::IndexOutOfRange);
}

TEST_F(LevelBuildTest, AMissingLevelFailsTheBuildWithoutCreatingAnything) {
    BuildScene();
    flow->levels->_levelsToPlay = {{"missing"}};
    Frames(3);
    EXPECT_EQ(LevelManager::Instance().LevelRoot(), nullptr);
    EXPECT_TRUE(log.HasErrorContaining("LevelData"));
}

// A stored counter comes from a file anyone can edit. Outside 0..MAX_LEVEL it is said once and
// read as the nearest end, so the level still builds and the number shown still fits; a win at
// the top keeps the counter there instead of overflowing.
TEST_F(LevelBuildTest, AStoredCounterOutsideTheUsableRangeIsClampedAndTheLevelStillBuilds) {
    struct Case {
        int stored;
        int level;
        const char* shown;
        bool reported;
    };
    const Case cases[] = {
        {-1, 0, "1", true},
        {INT_MIN, 0, "1", true},
        {INT_MAX, LevelManager::MAX_LEVEL, "2147483647", true},
        {LevelManager::MAX_LEVEL, LevelManager::MAX_LEVEL, "2147483647", false},
        {7, 7, "8", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        engine.GetScene().Unload(true);
        flow.reset();
        engine::Platform::Prefs().SetInt(LevelManager::LEVEL_KEY, c.stored);
        log.Clear();
        BuildScene();
        Frames(3);
        auto& manager = LevelManager::Instance();
        EXPECT_EQ(manager.Level(), c.level);
        EXPECT_EQ(manager.GetLevelText(), c.shown);
        EXPECT_NE(manager.LevelRoot(), nullptr) << "the level is built";
        EXPECT_EQ(log.HasErrorContaining("Stored \"Level\" " + std::to_string(c.stored) + " is outside 0..2147483646"),
                  c.reported);
        manager.NextLevel();
        int next = c.level == LevelManager::MAX_LEVEL ? c.level : c.level + 1;
        EXPECT_EQ(manager.Level(), next);
        EXPECT_EQ(engine::Platform::Prefs().GetInt(LevelManager::LEVEL_KEY), next);
    }
}
