// The popup manager: it owns the popups below it, starts the game with none visible and shows
// its queue one popup at a time, first in, first out, moving on at every popup's Close.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/PopupManager.h"
#include "game/ui/UiPopup.h"
#include "tests/support/GameFixture.h"

using namespace hoophop;

namespace {

// A popup with a creation step of its own, as the game's dialogs have, and the queueing
// command opened up for the tests.
class ProbePopup : public UiPopup {
    HH_COMPONENT(ProbePopup)
public:
    // Shared by all popups and by every test in the process, so SetUp sets it back to zero before
    // building any.
    static inline int created = 0;
    using UiPopup::AddPopup;

protected:
    void OnCreate() override { ++created; }
};

struct PopupQueueTest : test::GameFixture {
    PopupManager* manager = nullptr;
    ProbePopup *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
    std::vector<std::string> shown; // every onShow, by popup name

    // Builds a popup with what showing and closing need: a canvas group for the fade and one tween
    // for the pop-in. The pop takes 0.2 s, or 12 frames, so tests that want it finished run 20.
    // The recorder is registered before the scene is switched on, so even a show during loading
    // would be noticed.
    ProbePopup& MakePopup(const char* name, engine::SceneObject& parent, bool active) {
        auto& o = engine.GetScene().CreateObject(name, &parent, active);
        auto& popup = o.AddComponent<ProbePopup>();
        popup.canvasGroup = &o.AddComponent<engine::CanvasGroup>();
        auto& pop = o.AddComponent<engine::TweenPlayer>();
        engine::Tween t;
        t.property = engine::TweenKind::Scale;
        t.from = {0.8f, 0.8f, 1, 0};
        t.to = {1, 1, 1, 0};
        t.duration = 0.2f;
        pop.tweens.push_back(t);
        popup.tweens.emplace_back(&pop);
        popup.onShow.Register(engine::Callback<>::Bound(&popup, "shown", [this, name] { shown.push_back(name); }));
        return popup;
    }

    void SetUp() override {
        ProbePopup::created = 0;
        auto& scene = engine.GetScene();
        // Built switched off and switched on at the end, as a loaded scene is.
        auto& canvas = scene.CreateObject("Canvas", nullptr, false);
        auto& holder = scene.CreateObject("Popups", &canvas);
        manager = &holder.AddComponent<PopupManager>();
        a = &MakePopup("A", holder, false);
        b = &MakePopup("B", holder, false);
        // D sits one level deeper and is created before C. That tells a depth-first search (A, B,
        // D, C) from one that takes direct children first (A, B, C, D).
        auto& group = scene.CreateObject("Group", &holder);
        d = &MakePopup("D", group, false);
        c = &MakePopup("C", holder, true); // authored visible: HideAll still takes it off
        canvas.SetActive(true);
    }
    // After loading, the popups are all still switched on, and the first frame takes them off.
    // Tests that queue or show something call this first so they start from an empty screen and an
    // empty record.
    void SettleIn() {
        Frames(1);
        shown.clear();
    }
    engine::TweenPlayer& Pop(UiPopup& p) { return *p.tweens[0]; }
    bool On(const UiPopup& p) const { return p.Object().ActiveSelf(); }
    float Alpha(const UiPopup& p) const { return p.canvasGroup->GetAlpha(); }
    // Counts the popup on show as well: an entry stays at the head of the queue while its popup is
    // visible and leaves at a Close.
    size_t Queued() const { return manager->popupQueue.size(); }
};

using Names = std::vector<std::string>;

TEST_F(PopupQueueTest, OwnsEveryPopupBelowItAndStartsWithNoneVisible) {
    ASSERT_TRUE(PopupManager::instance == manager);
    std::vector<UiPopup*> order;
    for (auto& p : manager->popups) order.push_back(p.Get());
    EXPECT_EQ(order, (std::vector<UiPopup*>{a, b, d, c})) << "hierarchy order, inactive ones included";
    // Every popup was switched on during the load so that its own creation step ran.
    EXPECT_EQ(ProbePopup::created, 4);
    for (UiPopup* p : order) {
        EXPECT_TRUE(On(*p)) << p->Name();
        // Exactly one listener, the manager's own. This is how it hears of a Close, and a second
        // one would remove two entries at once.
        EXPECT_EQ(p->onClose.Count(), 1u) << p->Name();
    }
    Frames(1);
    for (UiPopup* p : order) EXPECT_FALSE(On(*p)) << p->Name();
    EXPECT_EQ(manager->currentPopup, nullptr);
    Frames(5);
    EXPECT_TRUE(shown.empty()) << "an empty queue shows nothing";
}

TEST_F(PopupQueueTest, TwoQueuedInOneFrameAreShownOneAfterTheOther) {
    SettleIn();
    // Queueing only appends. The manager looks at the head in its next frame, and only when no
    // popup is current.
    manager->AddPopupToQueue(a);
    manager->AddPopupToQueue(b);
    EXPECT_FALSE(On(*a)) << "not in the frame of the request";
    Frames(1);
    EXPECT_TRUE(manager->currentPopup == a);
    EXPECT_TRUE(On(*a));
    EXPECT_FLOAT_EQ(Alpha(*a), 1.0f);
    EXPECT_FALSE(On(*b));
    // Waiting does not advance the queue; B stays hidden until A is closed.
    Frames(10);
    EXPECT_EQ(shown, (Names{"A"}));

    // Close does its bookkeeping at once, removing the head entry and clearing the current popup,
    // while the fade runs on over the next frames. That is why A and B are on screen together for
    // a while.
    a->Close();
    EXPECT_EQ(manager->currentPopup, nullptr);
    EXPECT_EQ(Queued(), 1u);
    Frames(1);
    EXPECT_TRUE(manager->currentPopup == b);
    EXPECT_TRUE(On(*b));
    EXPECT_TRUE(On(*a)) << "the first is still fading out";
    EXPECT_LT(Alpha(*a), 1.0f);
    Frames(6);
    EXPECT_FALSE(On(*a));
    EXPECT_TRUE(On(*b));
    EXPECT_EQ(shown, (Names{"A", "B"}));
    b->Close();
    Frames(10);
    EXPECT_FALSE(On(*b));
    EXPECT_EQ(manager->currentPopup, nullptr);
    EXPECT_EQ(Queued(), 0u);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(PopupQueueTest, TheSamePopupQueuedTwiceComesBackAtFullOpacityDuringItsFade) {
    SettleIn();
    a->AddPopup();
    a->AddPopup();
    // Long enough for the pop-in to end, so a playing tween later on can only come from the second
    // showing.
    Frames(20);
    ASSERT_EQ(shown, (Names{"A"}));
    ASSERT_FALSE(Pop(*a).IsPlaying());
    // Takes off the first of the two entries and starts the fade. The second entry names the same
    // popup, so the next frame shows it again and has to undo the fade: full alpha, hide cleared,
    // tweens restarted.
    a->Close();
    EXPECT_TRUE(a->hide);
    Frames(1);
    EXPECT_EQ(shown, (Names{"A", "A"}));
    EXPECT_TRUE(manager->currentPopup == a);
    EXPECT_FLOAT_EQ(Alpha(*a), 1.0f);
    EXPECT_FALSE(a->hide);
    EXPECT_TRUE(Pop(*a).IsPlaying()) << "its tweens started again";
    // Longer than a fade lasts, which proves that the interrupted one does not switch the popup
    // off afterwards.
    Frames(10);
    EXPECT_TRUE(On(*a));
}

TEST_F(PopupQueueTest, HideAllTakesEveryPopupOffAtOnceAndKeepsTheQueue) {
    SettleIn();
    manager->AddPopupToQueue(a);
    manager->AddPopupToQueue(b);
    Frames(1);
    ASSERT_TRUE(On(*a));
    // Hiding is not closing: no entry is removed, so with no current popup left the manager shows
    // the same head again in the next frame, and onShow fires a second time.
    manager->HideAll();
    EXPECT_FALSE(On(*a)) << "no fade";
    EXPECT_FALSE(a->hide) << "and no Close";
    EXPECT_EQ(manager->currentPopup, nullptr);
    EXPECT_EQ(Queued(), 2u);
    Frames(1);
    EXPECT_TRUE(On(*a)) << "the head comes back";
    EXPECT_FALSE(On(*b));
    EXPECT_EQ(shown, (Names{"A", "A"}));
}

TEST_F(PopupQueueTest, ShowingTheCurrentPopupAgainDoesNothing) {
    SettleIn();
    manager->AddPopupToQueue(a);
    Frames(20);
    ASSERT_FALSE(Pop(*a).IsPlaying());
    float at = Pop(*a).CurrentTime();
    // A repeated request for the current popup returns before onShow, the tweens or anything else
    // is touched. The tween time is compared too, since a restart would set it back.
    manager->ShowPopup(a);
    EXPECT_EQ(shown, (Names{"A"}));
    EXPECT_FALSE(Pop(*a).IsPlaying()) << "its tweens did not restart";
    EXPECT_FLOAT_EQ(Pop(*a).CurrentTime(), at);
    // Another popup shown directly takes over as current without touching the queue.
    manager->ShowPopup(b);
    EXPECT_TRUE(manager->currentPopup == b);
    EXPECT_TRUE(On(*a));
    EXPECT_TRUE(On(*b));
    // The one entry is still A's, although B is now current. The current popup and the head of the
    // queue can differ after a direct show.
    EXPECT_EQ(Queued(), 1u);
}

// A Close removes the head entry first and clears the current popup after that. With nothing to
// remove, the first step fails and the second is not reached, while the closing popup's own fade
// is unaffected.
TEST_F(PopupQueueTest, ACloseWithAnEmptyQueueIsLoggedAndLeavesTheCurrentPopup) {
    SettleIn();
    a->Close(); // idle, nothing queued
    EXPECT_TRUE(log.HasErrorContaining("out of range"));
    EXPECT_EQ(manager->currentPopup, nullptr);
    Frames(5);
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(On(*a));

    // Without this the error from the first half would satisfy the second check.
    log.Clear();
    manager->ShowPopup(b); // on show without ever having been queued
    b->Close();
    EXPECT_TRUE(log.HasErrorContaining("out of range"));
    EXPECT_TRUE(manager->currentPopup == b) << "a failed removal leaves the current popup";
    EXPECT_TRUE(b->hide) << "the popup itself still closes";
}

// A Close removes whatever entry is at the head, without regard to which popup was closed. From A,
// B, C the first call takes A and the second takes B, so C is the next one shown.
TEST_F(PopupQueueTest, ASecondCloseBeforeTheNextFrameDropsTheNextEntryUnseen) {
    SettleIn();
    for (UiPopup* p : std::vector<UiPopup*>{a, b, c}) manager->AddPopupToQueue(p);
    Frames(1);
    a->Close();
    a->Close(); // a second tap during the fade
    EXPECT_EQ(Queued(), 1u);
    Frames(1);
    EXPECT_TRUE(manager->currentPopup == c);
    EXPECT_EQ(shown, (Names{"A", "C"}));
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(PopupQueueTest, ASecondCloseAfterTheNextIsUpLeavesThatOneOnScreenButNotCurrent) {
    SettleIn();
    for (UiPopup* p : std::vector<UiPopup*>{a, b, c}) manager->AddPopupToQueue(p);
    Frames(1);
    a->Close();
    Frames(1);
    ASSERT_TRUE(manager->currentPopup == b);
    // B is at the head by now, so A's second Close removes B's entry and clears the current popup.
    // B itself was not closed and does not fade; C comes up over it in the next frame.
    a->Close(); // still fading out, tapped again
    EXPECT_EQ(manager->currentPopup, nullptr);
    Frames(1);
    EXPECT_TRUE(manager->currentPopup == c);
    EXPECT_TRUE(On(*b));
    EXPECT_FLOAT_EQ(Alpha(*b), 1.0f) << "B stays up, no longer current";
    EXPECT_EQ(shown, (Names{"A", "B", "C"}));
    EXPECT_EQ(Queued(), 1u);
}

TEST_F(PopupQueueTest, APopupOutsideTheManagerBlocksTheQueueForGood) {
    SettleIn();
    // Created outside the manager's object, so it is not in the manager's list and the manager
    // does not listen to its Close. It becomes current without being switched on, its entry stays
    // at the head, and A behind it is never reached.
    auto& stray = engine.GetScene().CreateObject("Stray", nullptr, false);
    auto& popup = stray.AddComponent<UiPopup>();
    popup.canvasGroup = &stray.AddComponent<engine::CanvasGroup>();
    manager->AddPopupToQueue(&popup);
    manager->AddPopupToQueue(a);
    Frames(1);
    EXPECT_TRUE(manager->currentPopup == &popup);
    EXPECT_FALSE(stray.ActiveSelf()) << "the manager shows only its own popups";
    popup.Close();
    Frames(5);
    EXPECT_TRUE(manager->currentPopup == &popup);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(Queued(), 2u);
}

// The manager picks the popups to show by their scene object, not by the one that was queued. Both
// components on A's object are shown, in the order of the manager's list, although only A was
// queued.
TEST_F(PopupQueueTest, ShowingAPopupShowsEveryPopupOnItsObject) {
    auto& twin = a->Object().AddComponent<UiPopup>();
    twin.canvasGroup = a->canvasGroup;
    twin.onShow.Register(engine::Callback<>::Bound(&twin, "shown", [this] { shown.push_back("twin"); }));
    // The twin was added after the manager collected its popups, so it is not among them.
    manager->popups.emplace_back(&twin);
    SettleIn();
    manager->AddPopupToQueue(a);
    Frames(1);
    EXPECT_EQ(shown, (Names{"A", "twin"}));
}

// Uses an engine of its own because the fixture would create a manager. The log capture is
// declared first and so outlives the engine, covering its shutdown as well. Here the exception
// reaches the caller directly, as AddPopup is not called from a frame or a callback.
TEST(PopupWithoutManagerTest, QueueingFailsWithAMissingReference) {
    engine::LogCapture log;
    engine::Engine engine;
    auto& o = engine.GetScene().CreateObject("Lonely");
    auto& popup = o.AddComponent<ProbePopup>();
    EXPECT_THROW(popup.AddPopup(), engine::MissingReference);
}

} // namespace
