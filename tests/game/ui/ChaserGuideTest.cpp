// The first chaser a player meets is pointed out on the shipped scene: its hint, the hand and the
// marker, until it is knocked down; the lesson is kept in the save.
#include <gtest/gtest.h>

#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/WorldText.h"
#include "engine/ui/CanvasSystem.h"
#include "game/combat/Enemy.h"
#include "game/combat/Player.h"
#include "game/feedback/TextPrefab.h"
#include "game/foundation/channels/VoidEventSO.h"
#include "game/foundation/helpers/UIHelper.h"
#include "game/level/GameData.h"
#include "game/play/LevelManager.h"
#include "game/ui/ChaserGuide.h"
#include "game/ui/InGameScreen.h"
#include "tests/support/DataFixture.h"

using namespace hoophop;

namespace {

// Starts the level with a simulated tap, then sends basket events that hop the player along until
// an enemy that follows is hunting. From there each test steps frames and compares the guide, the
// hand and the two hints. One test goes on to the knock-down and a restart of the same level; the
// other hops past the chaser, fails the level and expects TAUGHT_KEY to read 0. The input state is
// shared by the whole process, so it is reset before and after each test.
struct ChaserGuideTest : test::DataFixture {
    engine::CanvasSystem canvas;
    bool tap = false, release = false;

    void SetUp() override {
        engine::Input::State() = engine::InputState{};
        engine::Input::State().SetScreenSize({540.0f, 960.0f});
        // Spreads one tap over two frames. With tap set, the first frame presses and copies tap
        // into release; the next frame lifts the pointer and copies the now false tap, so both
        // flags end up clear.
        engine.AddInputHook([this] {
            auto& s = engine::Input::State();
            s.BeginFrame();
            if (release) s.PointerUp({270, 150});
            if (tap) s.PointerDown({270, 150});
            release = tap;
            tap = false;
        });
        canvas.Install(engine);
    }
    void TearDown() override { engine::Input::State() = engine::InputState{}; }

    // The place in the order of play of the first level with a chaser, read from data/.
    static int FirstChaserLevel(GameData& game) {
        // The result is a position in the order of play, not a level's _id, because that is what
        // the tests store under LEVEL_KEY. Entries without level data are skipped, and -1 means
        // that no level has a chaser.
        const auto& order = game.LevelsData().LevelsToPlay();
        for (size_t i = 0; i < order.size(); ++i)
            if (LevelData* level = game.LevelsData().GetLevelData(order[i]._id))
                for (const auto& platform : level->Platforms)
                    for (const Enemy* e : platform->Object().GetComponentsInChildren<Enemy>(true))
                        if (e->Follows()) return static_cast<int>(i);
        return -1;
    }
    // Paths start below the root "Game". A missing object throws with its path, so callers can use
    // the reference without a null check.
    engine::SceneObject& Find(const char* path) {
        auto* o = engine.GetScene().FindRoot("Game")->Find(path);
        if (!o) throw engine::Failure(std::string("no ") + path);
        return *o;
    }
    ChaserGuide& Guide() { return *Find("ChaserGuide").GetComponent<ChaserGuide>(); }
    // Starts the level and moves the player on, basket by basket, until a chaser finds it.
    Enemy* PlayToTheFirstChaser() {
        // The first of these two frames presses and the second releases.
        tap = true;
        Frames(2);
        auto& basket = Asset<VoidEventSO>("channels/basket");
        // The cap of 3600 frames ends the search if no chaser ever hunts; the callers then see
        // null and assert on it.
        for (int frame = 0; frame < 60 * 60; ++frame) {
            engine::SceneObject* root = LevelManager::Instance().LevelRoot();
            for (Enemy* e : root->GetComponentsInChildren<Enemy>())
                if (e->Follows() && e->Hunting()) return e;
            Player* player = root->GetComponentInChildren<Player>();
            // A basket event is sent only to a player that is neither moving nor in a basket; on
            // other frames the loop just lets time pass.
            if (player && !player->MovingToNextPlatform() && !player->InBasket()) basket.Invoke();
            Frames(1);
        }
        return nullptr;
    }
    // Looks under every scene root, not just "Game", and leaves out texts that are available, so
    // it counts the knock-down texts in use now.
    int DownTexts() {
        int n = 0;
        for (engine::SceneObject* root : engine.GetScene().Roots())
            for (TextPrefab* t : root->GetComponentsInChildren<TextPrefab>(true))
                if (!t->IsAvailable() && t->text->text == Guide().downText) ++n;
        return n;
    }
};

} // namespace

TEST_F(ChaserGuideTest, PointsAtTheFirstChaserUntilItIsDownAndNeverAgain) {
    int level = FirstChaserLevel(Asset<GameData>("config/game"));
    ASSERT_GE(level, 0) << "the order of play has no chaser";
    // Stored ahead of LoadScene so that the scene comes up on the chaser's level.
    engine::Platform::Prefs().SetInt(LevelManager::LEVEL_KEY, level);
    LoadScene();
    Frames(2);
    auto& hand = Find("Canvas/TutorialHand");
    auto& hoopHint = Find("Canvas/InGameScreen/Hint");
    auto& chaserHint = Find("Canvas/InGameScreen/ChaserHint");
    Enemy* chaser = PlayToTheFirstChaser();
    ASSERT_NE(chaser, nullptr);
    Frames(2);
    // Hunting and following are separate states: the search stops at the first, and the guide has
    // to be up before the second begins.
    EXPECT_FALSE(chaser->Following()) << "shown while it still waits";
    EXPECT_TRUE(Guide().Showing());
    EXPECT_TRUE(chaserHint.ActiveInHierarchy());
    EXPECT_FALSE(hoopHint.ActiveSelf());
    ASSERT_TRUE(hand.ActiveSelf());
    // The hand keeps pointing at the chaser while it walks.
    Frames(150);
    ASSERT_TRUE(chaser->Following());
    // The cast drops any fraction of a frame, so one is added to wait out a whole re-aim interval.
    Frames(static_cast<int>(ChaserGuide::REAIM_SECONDS * 60) + 1);
    glm::vec2 at = hand.GetComponent<engine::RectTransform>()->AnchoredPosition();
    // The expected spot is the chaser's moving root raised by aimHeight, converted to the canvas
    // units the hand's position uses.
    glm::vec2 chest = UIHelper::CanvasPosition(chaser->MovingRoot().GetTransform().Position() +
                                                   glm::vec3(0, Guide().aimHeight, 0),
                                               *Find("Canvas").GetComponent<engine::RectTransform>());
    // The chaser walks on between two re-aims, so the hand may trail it a little.
    EXPECT_LE(glm::distance(at, chest), 60.0f);

    chaser->Die();
    Frames(1);
    EXPECT_FALSE(Guide().Showing());
    EXPECT_FALSE(hand.ActiveSelf());
    EXPECT_FALSE(chaserHint.ActiveSelf());
    EXPECT_TRUE(hoopHint.ActiveSelf());
    EXPECT_EQ(DownTexts(), 1);
    EXPECT_EQ(engine::Platform::Prefs().GetInt(ChaserGuide::TAUGHT_KEY, 0), 1);

    // The same level again: the chaser comes, and the guide stays away.
    InGameScreen::instance->Fail();
    Frames(30);
    LevelManager::Instance().Restart();
    Frames(30);
    // Without a chaser on the second run, the hidden guide below would prove nothing.
    ASSERT_NE(PlayToTheFirstChaser(), nullptr);
    Frames(30);
    EXPECT_FALSE(Guide().Showing());
    EXPECT_FALSE(hand.ActiveSelf());
}

TEST_F(ChaserGuideTest, HoppingOnOrLosingBeforeTheKnockDownLeavesTheLessonForNextTime) {
    int level = FirstChaserLevel(Asset<GameData>("config/game"));
    ASSERT_GE(level, 0);
    engine::Platform::Prefs().SetInt(LevelManager::LEVEL_KEY, level);
    LoadScene();
    Frames(2);
    ASSERT_NE(PlayToTheFirstChaser(), nullptr);
    Frames(2);
    ASSERT_TRUE(Guide().Showing());
    // Hopping on past the chaser leaves it behind, and the lesson with it.
    Player* player = LevelManager::Instance().LevelRoot()->GetComponentInChildren<Player>();
    LevelModel* model = LevelManager::Instance().CurrentLevelModel();
    int from = model->CurrentPlatform();
    // Waits until the player can take a basket event, the same condition PlayToTheFirstChaser
    // checks.
    for (int i = 0; i < 120 && (player->MovingToNextPlatform() || player->InBasket()); ++i) Frames(1);
    Asset<VoidEventSO>("channels/basket").Invoke();
    // The hop is over once the platform index has changed and the player has stopped moving. If
    // the 240 frames run out first, the assertion below reports it.
    for (int i = 0; i < 240 && (model->CurrentPlatform() == from || player->MovingToNextPlatform()); ++i) Frames(1);
    ASSERT_NE(model->CurrentPlatform(), from);
    Frames(2);
    EXPECT_FALSE(Guide().Showing());
    EXPECT_FALSE(Find("Canvas/InGameScreen/ChaserHint").ActiveSelf());
    EXPECT_TRUE(Find("Canvas/InGameScreen/Hint").ActiveSelf());
    InGameScreen::instance->Fail();
    Frames(2);
    EXPECT_FALSE(Guide().Showing());
    EXPECT_FALSE(Find("Canvas/TutorialHand").ActiveSelf());
    EXPECT_FALSE(Find("Canvas/InGameScreen/ChaserHint").ActiveSelf());
    EXPECT_EQ(engine::Platform::Prefs().GetInt(ChaserGuide::TAUGHT_KEY, 0), 0);
}
