// Windows and popups share their show and fade mechanics: Show makes them opaque at once and
// restarts their tweens, Hide (windows) or Close (popups) starts a fade on unscaled time that
// ends by switching the object off. Each case runs for both kinds.
#include <gtest/gtest.h>

#include "engine/anim/TweenPlayer.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/FailedScreen.h"
#include "game/ui/UiPopup.h"
#include "game/ui/UiWindow.h"
#include "tests/support/GameFixture.h"

using namespace hoophop;

namespace {

// Runs one set of fade tests on UiWindow and UiPopup, using two small adapters that give dismissal
// and its callback list the same names for both. The typed fixture builds a hidden dialog with a
// canvas group and a scale tween on its body, and counts the calls to its show and dismiss lists.
// Tests call Show, dismiss, step frames and read the alpha, the active state and the tween's time.
// What only one of the kinds does, such as cleaning the tween list at creation or rewinding, is
// tested separately after the typed cases.
struct WindowKind {
    using Type = UiWindow;
    static void Dismiss(UiWindow& w) { w.Hide(); }
    static CallbackList<>& DismissList(UiWindow& w) { return w.onHide; }
};
// Must offer the same three names as the window's adapter, since the typed tests reach the
// dialog's own calls only through them.
struct PopupKind {
    using Type = UiPopup;
    static void Dismiss(UiPopup& p) { p.Close(); }
    static CallbackList<>& DismissList(UiPopup& p) { return p.onClose; }
};

// A scale pop from 0.5 to 1 over 0.3 s on the dialog's body, on unscaled time.
engine::TweenPlayer& AddPop(engine::SceneObject& on, engine::SceneObject& target, float from) {
    auto& player = on.AddComponent<engine::TweenPlayer>();
    engine::Tween pop;
    pop.property = engine::TweenKind::Scale;
    pop.from = glm::vec4(from, from, from, 0);
    pop.to = glm::vec4(1, 1, 1, 0);
    pop.duration = 0.3f;
    // The player sits on one object and scales another, so the tests can read the scale from the
    // body while the dialog's own transform stays unchanged.
    pop.target = &target;
    player.tweens.push_back(pop);
    return player;
}

// The base class depends on K, so the typed tests have to reach inherited members through this->.
template <class K>
struct FadeTest : test::GameFixture {
    using T = typename K::Type;
    engine::SceneObject* object = nullptr;
    engine::SceneObject* body = nullptr;
    engine::CanvasGroup* group = nullptr;
    engine::TweenPlayer* pop = nullptr;
    T* dialog = nullptr;
    int shows = 0, dismissals = 0;

    void SetUp() override {
        auto& scene = engine.GetScene();
        // Authored hidden, as every screen but the first and every popup is.
        object = &scene.CreateObject("Dialog", nullptr, false);
        body = &scene.CreateObject("Body", object);
        group = &object->AddComponent<engine::CanvasGroup>();
        pop = &AddPop(*object, *body, 0.5f);
        // Added while the object is inactive, so the canvas group and the tweens are assigned
        // before the first Show switches it on.
        dialog = &object->AddComponent<T>();
        dialog->canvasGroup = group;
        dialog->tweens.emplace_back(pop);
        dialog->onShow.Register(engine::Callback<>::Bound(nullptr, "shows", [this] { ++shows; }));
        K::DismissList(*dialog).Register(engine::Callback<>::Bound(nullptr, "dismissals", [this] { ++dismissals; }));
        Frames(1); // the first frame has no delta time; every later one is 1/60 s
    }
    // One axis is enough, since AddPop scales all three alike.
    float Scale() const { return body->GetTransform().LocalScale().x; }
};

using Kinds = ::testing::Types<WindowKind, PopupKind>;
TYPED_TEST_SUITE(FadeTest, Kinds);

struct FadeCase {
    float timeScale;
    float hideSpeed;
    // Alpha drops by hideSpeed / 60 a frame. At speed 7 it takes 60 / 7 = 8.6 frames, so the
    // dialog is up for 8 and off on the ninth; at speed 20 it takes 3, so it is up for 2.
    int framesStillShown; // 1/60 s each; the next frame switches the object off
};

TYPED_TEST(FadeTest, FadesOutOnUnscaledTimeWhateverTheTimeScale) {
    const FadeCase cases[] = {
        {1.0f, 10.0f, 5},  // 0.1 s: off on the sixth frame
        {0.0f, 10.0f, 5},  // a paused game fades just as fast
        {0.25f, 10.0f, 5}, // and so does slow motion
        {1.0f, 7.0f, 8},   {0.0f, 20.0f, 2},
    };
    for (const FadeCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "time scale " << c.timeScale << ", speed " << c.hideSpeed);
        this->engine.GetTime().setTimeScale(c.timeScale);
        this->dialog->hideSpeed = c.hideSpeed;
        this->dialog->Show();
        this->Frames(2);
        TypeParam::Dismiss(*this->dialog);
        // Nothing changes at the call itself.
        EXPECT_TRUE(this->object->ActiveSelf());
        EXPECT_FLOAT_EQ(this->group->GetAlpha(), 1.0f);
        for (int frame = 1; frame <= c.framesStillShown; ++frame) {
            this->Frames(1);
            ASSERT_TRUE(this->object->ActiveSelf()) << "switched off early, after frame " << frame;
            EXPECT_NEAR(this->group->GetAlpha(), 1.0f - frame * c.hideSpeed / 60.0f, 1e-4f);
            // A fading dialog still takes the pointer: the fade leaves the group's switches alone.
            EXPECT_TRUE(this->group->BlocksRaycasts());
            EXPECT_TRUE(this->group->Interactable());
        }
        this->Frames(1);
        EXPECT_FALSE(this->object->ActiveSelf());
        // Not compared with exactly zero, because the last step can overshoot: at speed 7 nine
        // steps make 63 / 60, more than the full alpha.
        EXPECT_LE(this->group->GetAlpha(), 0.0f);
        EXPECT_TRUE(this->dialog->hide) << "the flag outlives the fade";
        this->Frames(3);
        EXPECT_FALSE(this->object->ActiveSelf());
    }
    this->engine.GetTime().setTimeScale(1.0f);
    this->dialog->Show();
    EXPECT_FALSE(this->dialog->hide) << "a later Show clears it";
    // One per case in the table; the Show calls add none.
    EXPECT_EQ(this->dismissals, 5);
}

TYPED_TEST(FadeTest, ShowDuringTheFadeIsOpaqueAtOnceAndRestartsTheTweens) {
    this->dialog->Show();
    EXPECT_FLOAT_EQ(this->Scale(), 0.5f) << "Show puts the tween at its start";
    // Half a second, longer than the 0.3 s pop, so the tween has finished and a restart can be
    // told apart.
    this->Frames(30);
    ASSERT_FLOAT_EQ(this->Scale(), 1.0f);
    ASSERT_FALSE(this->pop->IsPlaying());
    TypeParam::Dismiss(*this->dialog);
    this->Frames(3);
    // Three frames at the default speed take off 3 x 10 / 60, half of the alpha, so the next Show
    // interrupts a fade midway.
    ASSERT_NEAR(this->group->GetAlpha(), 0.5f, 1e-4f);

    this->dialog->Show();
    EXPECT_FLOAT_EQ(this->group->GetAlpha(), 1.0f);
    EXPECT_FALSE(this->dialog->hide);
    EXPECT_FLOAT_EQ(this->pop->CurrentTime(), 0.0f);
    EXPECT_TRUE(this->pop->IsPlaying());
    EXPECT_FLOAT_EQ(this->Scale(), 0.5f);
    // The old fade needed only three more frames, so it would have switched the dialog off by now
    // had it gone on.
    this->Frames(12);
    EXPECT_TRUE(this->object->ActiveSelf()) << "the fade stopped";
    EXPECT_FLOAT_EQ(this->group->GetAlpha(), 1.0f);
    EXPECT_EQ(this->shows, 2);
    EXPECT_EQ(this->dismissals, 1);
}

TYPED_TEST(FadeTest, DismissingAHiddenOneOnlyRaisesTheFlagAndStillCallsItsList) {
    // An odd value as a marker: a fade step or a Show would change it, and it has to read the same
    // at the end.
    this->group->SetAlpha(0.4f);
    TypeParam::Dismiss(*this->dialog);
    TypeParam::Dismiss(*this->dialog);
    this->Frames(3);
    // The list is called on every dismissal, even when the flag is already up and nothing is
    // visible.
    EXPECT_EQ(this->dismissals, 2);
    EXPECT_TRUE(this->dialog->hide);
    EXPECT_FALSE(this->object->ActiveSelf());
    EXPECT_FLOAT_EQ(this->group->GetAlpha(), 0.4f);
    EXPECT_EQ(this->shows, 0);
}

TYPED_TEST(FadeTest, ShowRestartsTheTweensInListOrder) {
    // Two players drive the same scale; the one restarted last leaves its start value.
    auto& big = AddPop(*this->object, *this->body, 3.0f);
    this->dialog->tweens = {this->pop, &big};
    this->dialog->Show();
    EXPECT_FLOAT_EQ(this->Scale(), 3.0f);
    // The same two players in reverse order: the result has to follow the list, not the order in
    // which the components were added.
    this->dialog->tweens = {&big, this->pop};
    this->dialog->Show();
    EXPECT_FLOAT_EQ(this->Scale(), 0.5f);
}

TYPED_TEST(FadeTest, GetTweensCollectsTheActivePlayersInHierarchyOrder) {
    auto& scene = this->engine.GetScene();
    auto& shown = scene.CreateObject("Shown", this->body);
    auto& off = scene.CreateObject("Off", &shown, false);
    auto& last = scene.CreateObject("Last", this->object);
    auto& p1 = AddPop(shown, shown, 0.0f);
    AddPop(off, off, 0.0f);
    auto& p3 = AddPop(last, last, 0.0f);
    // The players count as active only when the dialog above them is, so it is shown before
    // collecting.
    this->dialog->Show();
    this->dialog->GetTweens();
    std::vector<engine::TweenPlayer*> got;
    for (auto& t : this->dialog->tweens) got.push_back(t.Get());
    // Depth first: the dialog's own player, then the one under Body, then Last. The player on the
    // inactive object is left out.
    EXPECT_EQ(got, (std::vector<engine::TweenPlayer*>{this->pop, &p1, &p3}));
}

// Windows drop empty tween entries on creation, unless the class has a creation step of its own.
TEST(WindowCreationTest, CleansTheTweenListOnlyForPlainWindows) {
    struct Case {
        const char* kind;
        // The list starts with four entries, two of them to a destroyed player. A plain window
        // keeps the 2 live ones, while FailedScreen leaves all 4.
        size_t kept;
    };
    for (const Case& c : {Case{"UiWindow", 2}, Case{"FailedScreen", 4}}) {
        SCOPED_TRACE(c.kind);
        engine::LogCapture log;
        engine::Engine engine;
        auto& scene = engine.GetScene();
        auto& object = scene.CreateObject("Window", nullptr, false);
        auto& live1 = object.AddComponent<engine::TweenPlayer>();
        auto& live2 = object.AddComponent<engine::TweenPlayer>();
        auto& gone = scene.CreateObject("Gone");
        auto& dead = gone.AddComponent<engine::TweenPlayer>();
        UiWindow* window =
            std::string(c.kind) == "UiWindow" ? &object.AddComponent<UiWindow>() : &object.AddComponent<FailedScreen>();
        window->canvasGroup = &object.AddComponent<engine::CanvasGroup>();
        window->tweens = {&dead, &live1, &dead, &live2};
        // Destroyed after the list is filled and before the window is switched on, so the creation
        // step finds two empty entries.
        scene.DestroyImmediate(gone);
        object.SetActive(true);
        ASSERT_EQ(window->tweens.size(), c.kept);
        if (c.kept == 2) {
            // Cleaning must keep the live entries in their order, because Show restarts them in
            // that order.
            EXPECT_TRUE(window->tweens[0] == &live1);
            EXPECT_TRUE(window->tweens[1] == &live2);
        }
    }
}

// Fixes the kind to popups, so the base is an ordinary class and its members can be used without
// this->.
struct PopupTweenTest : FadeTest<PopupKind> {};

TEST_F(PopupTweenTest, RewindPlaysTheTweensBackToTheirStart) {
    dialog->Show();
    Frames(30);
    ASSERT_FLOAT_EQ(Scale(), 1.0f);
    dialog->Rewind();
    EXPECT_TRUE(pop->IsPlaying());
    Frames(9); // 0.15 s back
    // Played backwards from 0.3 s, 9 frames leave 0.15 s. That is halfway, so the scale is 0.5 +
    // 0.5 x 0.5 = 0.75.
    EXPECT_NEAR(pop->CurrentTime(), 0.15f, 1e-4f);
    EXPECT_NEAR(Scale(), 0.75f, 1e-3f);
    // 12 frames are 0.2 s, more than the 0.15 s left, so the tween has to stop at its start and
    // not run below it.
    Frames(12);
    EXPECT_FLOAT_EQ(pop->CurrentTime(), 0.0f);
    EXPECT_FALSE(pop->IsPlaying());
    EXPECT_FLOAT_EQ(Scale(), 0.5f);
    EXPECT_TRUE(object->ActiveSelf()) << "rewinding is not closing";
    EXPECT_EQ(dismissals, 0);
}

TEST_F(PopupTweenTest, AnEmptyTweenEntryDoesNotStopTheShow) {
    auto& gone = engine.GetScene().CreateObject("Gone");
    auto& dead = gone.AddComponent<engine::TweenPlayer>();
    dialog->tweens = {&dead, pop};
    // The first entry becomes empty here. It comes before the live one, so a Show that stopped at
    // it would leave pop unstarted.
    engine.GetScene().DestroyImmediate(gone);
    dialog->Show();
    EXPECT_TRUE(object->ActiveSelf());
    EXPECT_EQ(shows, 1);
    EXPECT_TRUE(pop->IsPlaying());
    EXPECT_EQ(dialog->tweens.size(), 2u) << "a popup keeps its list as authored";
    // Rewind goes through the same list and has to pass over the empty entry as well.
    dialog->Rewind();
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(PopupTweenTest, ResetFindsOrAddsTheCanvasGroup) {
    dialog->canvasGroup = nullptr;
    dialog->Reset();
    // The dialog already has a group, so Reset must pick up that one and not add another.
    EXPECT_TRUE(dialog->canvasGroup == group);
    auto& bare = engine.GetScene().CreateObject("Bare");
    auto& popup = bare.AddComponent<UiPopup>();
    popup.Reset();
    ASSERT_NE(popup.canvasGroup, nullptr);
    // The bare object had no group; the one Reset assigns has to be a component on that same
    // object.
    EXPECT_EQ(popup.canvasGroup.Get(), bare.GetComponent<engine::CanvasGroup>());
}

} // namespace
