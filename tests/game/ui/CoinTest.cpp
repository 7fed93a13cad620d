// The coin wallet, its counter and the fly-in that pays the victory coins: a burst of coin images
// leaves the victory screen's coin display and every image that reaches the counter credits one.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/platform/FilePreferences.h"
#include "engine/platform/MemoryPreferences.h"
#include "engine/render/SceneCamera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/feedback/CoinFeedback.h"
#include "game/feedback/CoinManager.h"
#include "game/feedback/CoinWidget.h"
#include "game/ui/VictoryScreen.h"
#include "tests/support/GameFixture.h"
#include "tests/support/RunGame.h"

using namespace hoophop;

namespace {

// Builds a small coin scene in code and steps it frame by frame to see when coins are credited,
// shown and stored. Direct changes go through CoinManager, which updates the balance and calls
// onCoinChange, where the fixture logs each balance and its frame. A payout from a position goes
// through CoinFeedback instead: pooled entries fly and credit one coin each on landing, while
// CLAIM_KEY holds the balance the claim will end at. Preferences have to be in place before Build,
// because the wallet takes its balance from them at the start.
constexpr glm::vec2 COIN_DISPLAY{0.0f, 60.0f};   // the victory screen's coin display
// Measured from the centre of a 540 x 960 canvas. The counter, anchored top right with offset
// (-110, -50), lies at (270 - 110, 480 - 50) = (160, 430), so this spot is level with it and 62
// units to its left.
constexpr glm::vec2 COUNTER_SPOT{98.0f, 430.0f}; // where the coins end up

// A canvas with the coin counter, the fly-in and a victory screen, laid out the way the game's is.
struct CoinScene : test::GameFixture {
    engine::SceneObject* canvas = nullptr;
    engine::SceneObject* layer = nullptr;
    engine::SceneObject* entry = nullptr;
    CoinFeedback* feedback = nullptr;
    CoinWidget* counter = nullptr;
    engine::Text* count = nullptr;
    engine::TweenPlayer* counterPop = nullptr;
    VictoryScreen* victory = nullptr;
    std::vector<int> balances;       // the balance at every change
    // Entry i belongs to balances[i] only while neither list is cleared; the restart tests clear
    // balances alone.
    std::vector<uint64_t> changedAt; // the frame of every change

    // Both anchors are set to the same point, so the position is an offset from it, by default
    // from the parent's centre.
    static engine::RectTransform& Rect(engine::SceneObject& o, glm::vec2 position, glm::vec2 anchor = {0.5f, 0.5f}) {
        auto& r = o.AddComponent<engine::RectTransform>();
        r.SetAnchors(anchor, anchor);
        r.SetAnchoredPosition(position);
        return r;
    }

    // Callable again after the scene is unloaded, which is how the tests start the game a second
    // time. With withFlyIn false, feedback stays null and FlyingEntries must not be called.
    void Build(int pool, bool withFlyIn = true) {
        engine::Input::State() = engine::InputState{}; // the default 540 x 960 screen
        auto& scene = engine.GetScene();
        // The root starts inactive so that no component below it wakes before its references are
        // set; SetActive(true) near the end wakes them together.
        auto& root = scene.CreateObject("Game", nullptr, false);
        scene.CreateObject("CoinManager", &root).AddComponent<CoinManager>();
        canvas = &scene.CreateObject("Canvas", &root);
        auto& canvasRect = Rect(*canvas, {0, 0}, {0, 0});
        // Anchors from (0, 0) to (1, 1) with a zero size delta stretch the canvas over the whole
        // screen.
        canvasRect.SetAnchorMax({1, 1});
        canvasRect.SetSizeDelta({0, 0});
        canvas->AddComponent<engine::Canvas>();

        auto& counterObject = scene.CreateObject("CoinCounter", canvas);
        Rect(counterObject, {-110, -50}, {1, 1});
        counter = &counterObject.AddComponent<CoinWidget>();
        counterPop = &counterObject.AddComponent<engine::TweenPlayer>();
        engine::Tween pop;
        pop.property = engine::TweenKind::Scale;
        pop.from = {1.25f, 1.25f, 1, 0};
        pop.to = {1, 1, 1, 0};
        // 0.15 s is 9 frames of 1/60 s, well inside the 20 frames WalletTest waits for the pop to
        // end.
        pop.duration = 0.15f;
        counterPop->tweens.push_back(pop);
        auto& countObject = scene.CreateObject("Count", &counterObject);
        count = &countObject.AddComponent<engine::Text>();
        counter->coinText = count;
        counter->scaleAnimation = counterPop;

        auto& victoryObject = scene.CreateObject("VictoryScreen", canvas, false);
        victory = &victoryObject.AddComponent<VictoryScreen>();
        victory->canvasGroup = &victoryObject.AddComponent<engine::CanvasGroup>();
        auto& display = scene.CreateObject("CoinWidget", &victoryObject);
        Rect(display, COIN_DISPLAY);
        victory->coinWidget = &display;
        victory->coinLabel = &scene.CreateObject("CoinLabel", &display).AddComponent<engine::Text>();

        layer = &scene.CreateObject("CoinLayer", canvas);
        auto& target = scene.CreateObject("Target", layer);
        Rect(target, COUNTER_SPOT);
        entry = &scene.CreateObject("CoinEntry", layer);
        // Gives the template a child, so that the pool test can tell a full copy from a bare one.
        Rect(entry->GetScene().CreateObject("Shine", entry), {-6, 6});
        Rect(*entry, {0, 0});
        entry->AddComponent<engine::Image>();
        if (withFlyIn) {
            feedback = &canvas->AddComponent<CoinFeedback>();
            feedback->canvas = &canvasRect;
            feedback->entryPrefab = entry;
            feedback->quantity = pool;
            feedback->coinWidget = counter;
            feedback->finalLocation = &target;
            feedback->curve = engine::AnimationCurve::Linear(0, 0, 1, 1);
        }
        // From here on the components run, with the counter, pool size, template and target
        // already assigned.
        root.SetActive(true);
        Frames(1);
        // Listeners are keyed by name: the list keeps one of any two callbacks that compare equal.
        CoinManager::Instance().onCoinChange.Register(engine::Callback<>::Bound(nullptr, "balance log", [this] {
            // Registered after the opening frame, so whatever the wallet does while it starts,
            // such as paying an unfinished claim, is not logged.
            balances.push_back(CoinManager::Instance().Coins());
            changedAt.push_back(engine.FrameCount());
        }));
    }
    int Balance() { return CoinManager::Instance().Coins(); }
    // The unlikely default tells a key that was never written from a stored zero.
    int Stored() { return engine::Platform::Prefs().GetInt("COINS", -999); }
    // An entry is in flight exactly while it is active, so the pool itself is the record; no
    // separate list is kept.
    std::vector<engine::SceneObject*> FlyingEntries() const {
        std::vector<engine::SceneObject*> out;
        for (auto& e : feedback->entries)
            if (e->ActiveSelf()) out.push_back(e.Get());
        return out;
    }
    // OneTo(3) is 1, 2, 3: the balances seen when coins arrive singly on an empty wallet. OneTo(0)
    // is empty, meaning no change at all.
    static std::vector<int> OneTo(int n) {
        std::vector<int> v;
        for (int i = 1; i <= n; ++i) v.push_back(i);
        return v;
    }
};

struct WalletCase {
    const char* name;
    int stored; // in the preferences before the game starts; -1: nothing stored
    std::function<void(CoinManager&)> change;
    // Expected both in memory and in the preferences right after the change, with no frame in
    // between.
    int balance;
    const char* shown;
};

struct WalletTest : CoinScene, ::testing::WithParamInterface<WalletCase> {};

TEST_P(WalletTest, StoresEveryChangeAtOnceAndTheCounterShowsIt) {
    const WalletCase& c = GetParam();
    // Written before Build, as the wallet reads it when it starts. With -1 the key stays absent
    // and the counter has to show 0.
    if (c.stored >= 0) engine::Platform::Prefs().SetInt("COINS", c.stored);
    Build(20);
    EXPECT_EQ(count->text, std::to_string(c.stored < 0 ? 0 : c.stored)) << "the counter's first frame";
    int second = 0;
    CoinManager::Instance().onCoinChange.Register(
        engine::Callback<>::Bound(nullptr, "second listener", [&second] { ++second; }));
    // Lets the pop from the start run out, so that a playing pop further down can only come from
    // the change under test.
    Frames(20);
    ASSERT_FALSE(counterPop->IsPlaying());

    c.change(CoinManager::Instance());
    EXPECT_EQ(Balance(), c.balance);
    EXPECT_EQ(Stored(), c.balance);
    // A single entry shows that the listener ran once and already saw the final balance.
    EXPECT_EQ(balances, (std::vector<int>{c.balance})) << "every listener is told once";
    EXPECT_EQ(second, 1);
    EXPECT_EQ(count->text, c.shown);
    // The counter pops again from the start.
    EXPECT_TRUE(counterPop->IsPlaying());
    EXPECT_FLOAT_EQ(counterPop->CurrentTime(), 0.0f);
    // No frame has passed since the change, so restarting the pop must itself apply the start
    // scale of 1.25.
    EXPECT_FLOAT_EQ(counter->Object().GetTransform().LocalScale().x, 1.25f);
    EXPECT_TRUE(log.Errors().empty());
}

// Each row gives the stored balance, one operation, and the resulting balance and text. The limits
// work out as follows: INT_MAX - 3 plus 10 would pass the top by 7, so it stays at INT_MAX;
// spending INT_MIN from 10 means 10 + 2147483648, which is also held at INT_MAX. The bound
// operation spends 27 from 7 and leaves -20.
INSTANTIATE_TEST_SUITE_P(
    Table, WalletTest,
    ::testing::Values(
        WalletCase{"EarnOnTen", 10, [](CoinManager& m) { m.EarnCoins(5); }, 15, "15"},
        WalletCase{"SpendPastZeroGoesNegative", 10, [](CoinManager& m) { m.SpendCoins(30); }, -20, "-20"},
        WalletCase{"EarnWithoutArgumentIsFiveHundred", -1, [](CoinManager& m) { m.EarnCoins(); }, 500, "500"},
        WalletCase{"SpendWithoutArgumentIsFiveHundred", -1, [](CoinManager& m) { m.SpendCoins(); }, -500, "-500"},
        WalletCase{"NegativeEarnLowers", 10, [](CoinManager& m) { m.EarnCoins(-4); }, 6, "6"},
        WalletCase{"NegativeSpendRaises", 10, [](CoinManager& m) { m.SpendCoins(-4); }, 14, "14"},
        WalletCase{"NoGroupingSeparators", 999999, [](CoinManager& m) { m.EarnCoins(1); }, 1000000, "1000000"},
        // The balance saturates at the ends of the int range instead of wrapping round.
        WalletCase{"EarnStopsAtTheHighestInt", INT_MAX - 3, [](CoinManager& m) { m.EarnCoins(10); }, INT_MAX,
                   "2147483647"},
        WalletCase{"SpendOfTheLowestIntStopsAtTheHighest", 10, [](CoinManager& m) { m.SpendCoins(INT_MIN); }, INT_MAX,
                   "2147483647"},
        WalletCase{"BoundOperationsOfAControl", 7, [](CoinManager& m) { m.CallOperation("SpendCoins", 27); }, -20,
                   "-20"}),
    [](const auto& info) { return std::string(info.param.name); });

struct FlyInTest : CoinScene {};

TEST_F(FlyInTest, TheBalanceSurvivesARestartOfTheGame) {
    Build(20);
    CoinManager::Instance().EarnCoins(35);
    // Only the preferences outlive the unload, so the 35 shown later must have come from the
    // store.
    engine.GetScene().Unload(true);
    balances.clear();
    Build(20);
    EXPECT_EQ(count->text, "35");
    EXPECT_EQ(Balance(), 35);
}

// A kill while a claim's coins fly: the coins not yet landed are paid at the next start, once.
// Unloading the scene mid-flight stands in for the kill: nothing of the run is stored after it.
TEST_F(FlyInTest, AClaimCutShortIsPaidInFullAtTheNextStart) {
    auto& prefs = engine::Platform::Prefs();
    prefs.SetInt("COINS", 100);
    Build(20);
    CoinManager::Instance().EarnCoinFromPosition(20, {0, 0, 0}, false);
    // The key holds the balance at the end of the claim, 100 + 20 = 120, not the number of coins.
    // A later start can therefore work out what is still owed from the balance it finds.
    EXPECT_EQ(prefs.GetInt(CoinManager::CLAIM_KEY, -1), 120) << "stored before the first coin flies";
    while (Balance() < 105) Frames(1);
    // Makes sure coins are still in the air at the unload; otherwise the restart would have
    // nothing left to pay.
    EXPECT_LT(Balance(), 120);
    engine.GetScene().Unload(true);
    ASSERT_TRUE(prefs.HasKey(CoinManager::CLAIM_KEY));

    balances.clear();
    Build(20);
    EXPECT_EQ(Balance(), 120);
    EXPECT_EQ(Stored(), 120);
    EXPECT_EQ(count->text, "120");
    // Once paid, the key has to go, or the next start would treat the claim as open again.
    EXPECT_FALSE(prefs.HasKey(CoinManager::CLAIM_KEY));
    // 105 coins were credited when the loop stopped, so 120 - 105 = 15 remained.
    EXPECT_TRUE(log.HasInfo("paid the 15 coins of a claim cut short"));
    // A second is longer than a full payout takes, so a repeated payment would have landed by now.
    Frames(60);
    EXPECT_EQ(Balance(), 120) << "paid once";

    // A claim that lands in full leaves nothing for the next start.
    CoinManager::Instance().EarnCoinFromPosition(20, {0, 0, 0}, false);
    Frames(60);
    EXPECT_EQ(Balance(), 140);
    EXPECT_FALSE(prefs.HasKey(CoinManager::CLAIM_KEY));
}

// The wallet on a save file, as the game runs it: what a start after a kill would find on disk
// is read from the file itself.
struct SavedWalletTest : FlyInTest {
    // Declared before file, which is built from it; members are initialised in the order of their
    // declaration.
    std::filesystem::path dir = test::TempDir("coins-on-disk");
    std::filesystem::path file = dir / "prefs.json";
    // Borrowed: the platform's services own the preferences. RestartFromDisk clears this pointer
    // before it replaces them.
    engine::FilePreferences* store = nullptr;

    void UseSaveFile(const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // FilePreferences is created on the same path.
        std::ofstream(file) << text;
        auto prefs = std::make_unique<engine::FilePreferences>(file);
        // Taken before the move, which hands over ownership but leaves the object at the same
        // address.
        store = prefs.get();
        platform.Services().prefs = std::move(prefs);
    }
    // Parses the file afresh on each call, so changes still held in memory do not show up.
    nlohmann::json OnDisk() const { return nlohmann::json::parse(test::ReadFile(file)); }
    // The balance a start after a kill now would reach: the stored balance, or the claim's end.
    int AfterAKill() const {
        auto saved = OnDisk();
        // While coins fly, the file can hold COINS 100 and a claim of 120, which gives 120.
        // Without a claim the default INT_MIN loses to any balance, so 75 stays 75.
        return std::max(saved.value("COINS", 0), saved.value(CoinManager::CLAIM_KEY, INT_MIN));
    }
    // Starts the game again from what is on disk, as after a kill.
    void RestartFromDisk() {
        engine.GetScene().Unload(true);
        auto prefs = std::make_unique<engine::MemoryPreferences>();
        auto saved = OnDisk();
        // Copies the saved values into a memory store, so the restarted game sees only what had
        // reached the disk. Every value is read as an int, so a save with text in it would throw
        // here.
        for (auto it = saved.begin(); it != saved.end(); ++it) prefs->SetInt(it.key(), it.value().get<int>());
        // Cleared first, because the next line gives up the file store this pointer refers to.
        store = nullptr;
        platform.Services().prefs = std::move(prefs);
        balances.clear();
        Build(20);
    }
    ~SavedWalletTest() override { std::filesystem::remove_all(dir); }
};

TEST_F(SavedWalletTest, AClaimIsOneStoreAndTheSaveAnswersForItAtEveryFrame) {
    UseSaveFile(R"({"COINS": 100, "Level": 3})");
    Build(20);
    // Taken after Build, so that stores made while the game starts do not count against the claim.
    const int before = store->Stores();
    CoinManager::Instance().EarnCoinFromPosition(20, {0, 0, 0}, false);
    EXPECT_EQ(store->Stores(), before + 1) << "the claim's end balance, before the first coin flies";
    int frames = 0;
    // Checks after every single frame, since a kill could come between any two landings; the cap
    // of 120 frames ends the loop if the coins never arrive.
    for (; Balance() < 120 && frames < 120; ++frames) {
        Frames(1);
        ASSERT_EQ(AfterAKill(), 120) << "frame " << frames << ", balance " << Balance();
    }
    EXPECT_EQ(Balance(), 120);
    std::vector<int> oneByOne;
    // The wallet starts at 100, so the log must run from 101 to 120 without a gap.
    for (int n : OneTo(20)) oneByOne.push_back(100 + n);
    EXPECT_EQ(balances, oneByOne);
    EXPECT_EQ(store->Stores(), before + 1) << "no landing coin rewrote the save";
    Frames(30);
    // Settling the claim does not write the file by itself either; the result waits in memory.
    EXPECT_EQ(store->Stores(), before + 1);
    // Writes out what is still pending, so the file can be compared whole: the balance is 120, the
    // claim key is gone and Level is untouched.
    store->Flush();
    EXPECT_EQ(OnDisk(), nlohmann::json::parse(R"({"COINS": 120, "Level": 3})")) << "the claim is settled";
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(SavedWalletTest, ChangesOutsideAClaimAreStoredByTheEndOfTheirFrameOnce) {
    UseSaveFile(R"({"COINS": 100})");
    Build(20);
    const int before = store->Stores();
    // Two changes in one frame, 100 - 30 + 5 = 75, have to end up in one store.
    CoinManager::Instance().SpendCoins(30);
    CoinManager::Instance().EarnCoins(5);
    EXPECT_EQ(OnDisk()["COINS"], 100) << "kept back within the frame";
    Frames(1);
    EXPECT_EQ(OnDisk()["COINS"], 75);
    EXPECT_EQ(store->Stores(), before + 1);
}

// A spend while a claim's coins fly lowers the claim's end with it: a start after a kill pays
// the coins still in the air, and not the spend back.
TEST_F(SavedWalletTest, ASpendWhileCoinsFlyIsNotPaidBackAfterAKill) {
    UseSaveFile(R"({"COINS": 100})");
    Build(20);
    CoinManager::Instance().EarnCoinFromPosition(20, {0, 0, 0}, false);
    while (Balance() < 105) Frames(1);
    // The claim was to end at 120; with 50 spent its end must drop to 70. The balance itself falls
    // to about 55 and climbs again as the remaining coins land.
    CoinManager::Instance().SpendCoins(50);
    Frames(1);
    ASSERT_LT(Balance(), 70) << "coins still in the air";
    EXPECT_EQ(AfterAKill(), 70);
    // If the claim's end had stayed at 120, this start would pay the 50 back.
    RestartFromDisk();
    EXPECT_EQ(Balance(), 70);
    EXPECT_FALSE(engine::Platform::Prefs().HasKey(CoinManager::CLAIM_KEY));
}

TEST_F(FlyInTest, AStoredClaimLargerThanAnyClaimIsReportedAndNotPaid) {
    // Far above the balance of 0, so the difference cannot be the rest of a real claim. The wallet
    // has to refuse it, log an error and drop the key, so that it does not come up again at every
    // start.
    engine::Platform::Prefs().SetInt(CoinManager::CLAIM_KEY, 2000000000);
    Build(20);
    EXPECT_EQ(Balance(), 0);
    EXPECT_TRUE(log.HasErrorContaining("more than a claim pays"));
    EXPECT_FALSE(engine::Platform::Prefs().HasKey(CoinManager::CLAIM_KEY));
    log.Clear();
}

TEST_F(FlyInTest, ThePoolIsMadeBeforeTheFirstFrameAndTheTemplateNeverFlies) {
    Build(12);
    ASSERT_EQ(feedback->entries.size(), 12u);
    for (auto& e : feedback->entries) {
        EXPECT_FALSE(e->ActiveSelf());
        // Copies share the template's parent, so their positions are measured in the same space as
        // the target's.
        EXPECT_EQ(e->Parent(), layer);
        EXPECT_NE(e.Get(), entry);
        EXPECT_EQ(e->ChildCount(), 1u) << "a copy of the whole template";
    }
    // Build does not switch the template off; the fly-in does so itself when it makes the pool.
    EXPECT_FALSE(entry->ActiveSelf());
    EXPECT_EQ(count->text, "0");
}

// The claim pays 20 whatever the binding passes, starting at the coin display's local position.
struct VictoryPayoutTest : CoinScene, ::testing::WithParamInterface<int> {};

TEST_P(VictoryPayoutTest, TwentyCoinsLandOneByOneAfterAboutPointSevenSeconds) {
    Build(30); // room for more than 20: the pool does not cut the payout
    victory->Show();
    // Read before the claim, so that the differences below count frames from the call.
    uint64_t called = engine.FrameCount();
    victory->EarnCoinsFromVictory(GetParam());
    EXPECT_EQ(Balance(), 0) << "nothing is credited at the call";
    auto flying = FlyingEntries();
    // All twenty entries become active in the call itself; only their arrivals are spread out.
    ASSERT_EQ(flying.size(), 20u);
    for (auto* e : flying) EXPECT_EQ(e->GetComponent<engine::RectTransform>()->AnchoredPosition(), COIN_DISPLAY);
    EXPECT_TRUE(victory->Object().ActiveSelf()) << "the screen stays up";

    Frames(60);
    // The arrivals are closer together than frames, so some frames land more than one coin. Each
    // coin must still be a change of its own and not be added up per frame.
    EXPECT_EQ(balances, OneTo(20)) << "one coin per arrival";
    ASSERT_EQ(changedAt.size(), 20u);
    // 0.5 s for the first coin and 0.01 s more for each next one, rounded up to whole frames of
    // 1/60 s (30 and 41.4), plus the frame the flights start in and float rounding.
    EXPECT_GE(changedAt.front() - called, 30u);
    EXPECT_LE(changedAt.front() - called, 33u);
    EXPECT_GE(changedAt.back() - called, 42u);
    EXPECT_LE(changedAt.back() - called, 45u);
    // The last coin starts 19 x 0.01 = 0.19 s behind the first, which is 11.4 frames; 10 leaves
    // room for rounding.
    EXPECT_GE(changedAt.back() - changedAt.front(), 10u) << "the arrivals follow each other";
    EXPECT_EQ(Stored(), 20);
    EXPECT_EQ(count->text, "20");
    EXPECT_TRUE(FlyingEntries().empty()) << "every coin went back to the pool";
    EXPECT_EQ(victory->coinLabel->text, "+20");
    EXPECT_TRUE(log.Errors().empty());
}

INSTANTIATE_TEST_SUITE_P(AnyArgument, VictoryPayoutTest, ::testing::Values(0, 20, 80),
                         [](const auto& info) { return "Argument" + std::to_string(info.param); });

TEST_F(FlyInTest, CoinsFlyOnScaledTimeAndHoldStillWhileTheGameIsPaused) {
    Build(20);
    victory->EarnCoinsFromVictory(20);
    // 10 frames are about 0.17 s, short of the 0.5 s the first coin needs, so all twenty are in
    // the air when time stops.
    Frames(10);
    engine.GetTime().setTimeScale(0.0f);
    // Two seconds of frames would be enough for the whole payout if the flights ignored the time
    // scale.
    Frames(120);
    EXPECT_EQ(Balance(), 0);
    EXPECT_EQ(FlyingEntries().size(), 20u);
    engine.GetTime().setTimeScale(1.0f);
    Frames(60);
    EXPECT_EQ(Balance(), 20);
}

struct BurstCase {
    const char* name;
    int pool;
    std::vector<int> bursts; // started 5 frames apart, the first ones still in flight
    // Counted right after the last burst, before another frame runs, and includes entries still
    // flying from earlier bursts.
    size_t flyingAfterLast;
    int credited;
};

struct BurstTest : CoinScene, ::testing::WithParamInterface<BurstCase> {};

TEST_P(BurstTest, OnlyIdleEntriesFlyAndNothingIsQueuedForLater) {
    const BurstCase& c = GetParam();
    Build(c.pool);
    for (size_t i = 0; i < c.bursts.size(); ++i) {
        // 5 frames are about 0.08 s, less than the shortest flight of 0.5 s, so the entries of
        // earlier bursts are still taken.
        if (i > 0) Frames(5);
        CoinManager::Instance().EarnCoinFromPosition(c.bursts[i], glm::vec3(COIN_DISPLAY, 0), false);
    }
    EXPECT_EQ(FlyingEntries().size(), c.flyingAfterLast);
    Frames(90);
    EXPECT_EQ(Balance(), c.credited);
    // On an empty wallet the log must count up by ones to the credited total, across bursts as
    // well.
    EXPECT_EQ(balances, OneTo(c.credited));
    // Entries are idle again by now, so a queue of leftover coins would show itself here.
    Frames(60);
    EXPECT_EQ(Balance(), c.credited) << "the coins that found no entry never come";
}

// A burst takes as many idle entries as it finds and drops the rest. In
// ASecondBurstGetsTheIdleOnes the first 15 leave 5 of 20 entries idle, so the second burst of 20
// flies only 5 and the total is 15 + 5 = 20. A count of zero or below starts nothing.
INSTANTIATE_TEST_SUITE_P(Table, BurstTest,
                         ::testing::Values(BurstCase{"AFullPool", 20, {20}, 20, 20},
                                           BurstCase{"ASmallerPoolCutsTheBurst", 12, {20}, 12, 12},
                                           BurstCase{"ASecondBurstWithNoEntryIdle", 20, {20, 20}, 20, 20},
                                           BurstCase{"ASecondBurstGetsTheIdleOnes", 20, {15, 20}, 20, 20},
                                           BurstCase{"TwoSmallBurstsBothFly", 20, {5, 5}, 10, 10},
                                           BurstCase{"NothingOrLess", 20, {0, -3}, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlyInTest, WorldPositionsBecomeCanvasPositionsFromTheCentre) {
    Build(20);
    auto& eye = engine.GetScene().CreateObject("Camera");
    eye.SetTag("MainCamera");
    auto& camera = eye.AddComponent<engine::SceneCamera>();
    // A point straight ahead of the camera projects to the middle of the screen, whatever its
    // distance.
    glm::vec3 ahead = eye.GetTransform().Position() + camera.Forward() * 10.0f;
    glm::vec3 centre = feedback->ConvertWorldPositionToUIPosition(ahead);
    EXPECT_NEAR(centre.x, 0.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-3f);
    EXPECT_EQ(centre.z, 0.0f);
    // Pixel (0, 0) lies half a screen from the centre on both axes: 540 / 2 = 270 to the left and
    // 960 / 2 = 480 down.
    glm::vec3 corner = feedback->ConvertWorldPositionToUIPosition(camera.ScreenPointToRay({0, 0}).GetPoint(10.0f));
    EXPECT_NEAR(corner.x, -270.0f, 0.05f);
    EXPECT_NEAR(corner.y, -480.0f, 0.05f);
    EXPECT_EQ(corner.z, 0.0f);
    // A world position is converted before the flight: the coins start at the centre.
    feedback->EarnCoinFromPosition(3, ahead, true);
    // Read before any frame runs, so these are the starting positions and not points along the
    // flight.
    for (auto* e : FlyingEntries()) {
        glm::vec2 p = e->GetComponent<engine::RectTransform>()->AnchoredPosition();
        EXPECT_NEAR(p.x, 0.0f, 1e-3f);
        EXPECT_NEAR(p.y, 0.0f, 1e-3f);
    }
}

TEST_F(FlyInTest, WithoutTheFlyInNothingIsCreditedAndTheClaimFails) {
    Build(20, false);
    // Called directly, the missing fly-in reaches the caller as an exception and the wallet stays
    // as it was.
    EXPECT_THROW(CoinManager::Instance().EarnCoinFromPosition(20, glm::vec3(0), false), engine::EmptyOptional);
    // The claim button's click fails on its own; the game goes on.
    auto& claim = victory->Object().AddComponent<engine::Button>();
    engine::Binding pay;
    pay.target = victory;
    pay.operation = "EarnCoinsFromVictory";
    pay.kind = 1;
    pay.intArg = 20;
    claim.onClick.push_back(pay);
    // The same failure behind a button must be caught and logged by the click; an exception
    // passing through here would end the test.
    claim.Click();
    EXPECT_TRUE(log.HasErrorContaining("there is no CoinFeedback in the scene"));
    Frames(60);
    EXPECT_EQ(Balance(), 0);
    EXPECT_TRUE(balances.empty());
}

TEST_F(FlyInTest, EveryShowOfTheVictoryScreenSaysPlusTwenty) {
    Build(20);
    // A wrong label is put in first, so the "+20" has to be written by Show and cannot be left
    // over.
    victory->coinLabel->text = "+80";
    victory->Show();
    EXPECT_EQ(victory->coinLabel->text, "+20");
    victory->EarnCoinsFromVictory(80);
    Frames(60);
    victory->coinLabel->text = "";
    victory->Show();
    EXPECT_EQ(victory->coinLabel->text, "+20") << "whatever was paid before";
    victory->TryGet80Coins();
    Frames(60);
    // The claim called with 80 paid its fixed 20, and TryGet80Coins added nothing to it.
    EXPECT_EQ(Balance(), 20) << "the offer of 80 pays nothing";
    EXPECT_EQ(victory->coinLabel->text, "+20");
}

} // namespace
