// The small interface helpers: the world-to-canvas conversion shared by the tutorial hand and
// the follow-a-world-object element, the tutorial hand's slide, the figure-eight, the swipe
// detector, the colour swing and the web-address button.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/SceneCamera.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/Text.h"
#include "game/foundation/helpers/UIHelper.h"
#include "game/ui/SwipeDetector.h"
#include "game/ui/TMPColorAnimation.h"
#include "game/ui/TutorialHand.h"
#include "game/ui/TutorialMovement.h"
#include "game/ui/URLButton.h"
#include "game/ui/UpdateUIPosition.h"
#include "tests/support/GameFixture.h"

using namespace hoophop;

namespace {

// A camera at the origin looking down +z, a canvas over the whole screen, and input fed frame by
// frame from a list (each entry runs at the start of one frame, after the frame's edges clear).
struct HelperScene : test::GameFixture {
    engine::SceneObject* root = nullptr;
    engine::SceneCamera* camera = nullptr;
    engine::RectTransform* canvas = nullptr;
    std::vector<std::function<void(engine::InputState&)>> feed;
    // Index of the next entry of feed to run. It only moves forward, so each entry is used once
    // and entries added later in a test carry on from there.
    size_t fed = 0;

    // The input state is global, so it is replaced first; otherwise keys, pointers and screen size
    // would leak in from the previous test. The hook then feeds one entry a frame, and frames
    // beyond the end of the list just see cleared edges.
    void SetUp() override {
        engine::Input::State() = engine::InputState{};
        engine.AddInputHook([this] {
            auto& input = engine::Input::State();
            input.BeginFrame();
            if (fed < feed.size()) feed[fed++](input);
        });
        auto& scene = engine.GetScene();
        // Created switched off, so a test can add components and fill in their fields before any
        // of them runs. Start() switches the whole tree on.
        root = &scene.CreateObject("Game", nullptr, false);
        camera = &scene.CreateObject("Camera", root).AddComponent<engine::SceneCamera>();
        auto& canvasObject = scene.CreateObject("Canvas", root);
        canvas = &canvasObject.AddComponent<engine::RectTransform>();
        // Anchors at opposite corners with a zero size delta stretch the rectangle over its parent
        // area, so the canvas matches whatever screen size is set.
        canvas->SetAnchorMin({0, 0});
        canvas->SetAnchorMax({1, 1});
        canvas->SetSizeDelta({0, 0});
        canvasObject.AddComponent<engine::Canvas>();
    }
    engine::SceneObject& UiObject(const char* name) {
        auto& o = engine.GetScene().CreateObject(name, &canvas->Object());
        o.AddComponent<engine::RectTransform>();
        return o;
    }
    // Call this once the components are wired up. It runs one frame, so what a component does in
    // its first update has already happened when it returns.
    void Start() {
        root->SetActive(true);
        Frames(1);
    }
    glm::vec2 CanvasSize() const {
        return engine::CanvasLayout::RectOf(canvas->Object(), engine::Input::State().ScreenSize())->Size();
    }
    // The world point 10 units deep under a screen pixel.
    glm::vec3 WorldUnder(glm::vec2 screenPx) const {
        // Every point on the ray projects back to the same pixel, so the distance of 10 has no
        // effect on the canvas position a test expects.
        engine::Ray r = camera->ScreenPointToRay(screenPx);
        return r.origin + r.direction * 10.0f;
    }
};

struct CanvasConversionTest : HelperScene {};

TEST_F(CanvasConversionTest, TheViewsCentreAndCornersLandOnTheCanvasCentreAndCorners) {
    Start();
    glm::vec2 screen = engine::Input::State().ScreenSize();
    glm::vec2 size = CanvasSize();
    // On a canvas without size all three expected points would collapse to zero and the
    // comparisons below would prove nothing.
    ASSERT_GT(size.x, 0.0f);
    struct Case {
        glm::vec2 pixel;
        glm::vec2 expected;
    };
    // Canvas positions are measured from the canvas centre while pixels start at the bottom-left
    // corner. Pixel (0, 0) therefore becomes minus half the canvas size, and the far corner plus
    // half.
    for (const Case& c : {Case{screen * 0.5f, {0, 0}}, Case{{0, 0}, -size * 0.5f}, Case{screen, size * 0.5f}}) {
        glm::vec3 p = UIHelper::ConvertWorldPositionToUIPosition(WorldUnder(c.pixel), *canvas);
        EXPECT_NEAR(p.x, c.expected.x, 0.01f) << c.pixel.x << "," << c.pixel.y;
        EXPECT_NEAR(p.y, c.expected.y, 0.01f);
        EXPECT_EQ(p.z, 0.0f);
    }
}

TEST_F(CanvasConversionTest, AnElementFollowsItsWorldObjectEveryFrame) {
    auto& marker = UiObject("Marker");
    auto& follow = marker.AddComponent<UpdateUIPosition>();
    auto& target = engine.GetScene().CreateObject("Target", root);
    follow.worldObject = &target;
    follow.canvasRect = canvas;
    follow.offset = {0, 40};
    // Straight ahead of the camera, so the target projects to the canvas centre and the element's
    // position is the offset alone: (0, 40).
    target.GetTransform().SetPosition({0, 0, 10});
    Start();
    auto& rect = *marker.GetComponent<engine::RectTransform>();
    EXPECT_NEAR(rect.AnchoredPosition().x, 0.0f, 0.01f);
    EXPECT_NEAR(rect.AnchoredPosition().y, 40.0f, 0.01f);
    // The bottom-left corner this time. One frame is enough for the element to catch up, and the
    // offset is added to the new position, not accumulated: minus half the height, plus 40.
    target.GetTransform().SetPosition(WorldUnder({0, 0}));
    Frames(1);
    EXPECT_NEAR(rect.AnchoredPosition().x, -CanvasSize().x / 2, 0.01f);
    EXPECT_NEAR(rect.AnchoredPosition().y, -CanvasSize().y / 2 + 40.0f, 0.01f);
}

// The follower sits on an object without a RectTransform while its other references are set, so
// the missing rectangle is the only thing that can fail. The error ends up in the log and does not
// escape from the frame.
TEST_F(CanvasConversionTest, OnAPlainSceneNodeTheFollowerFailsEachFrame) {
    auto& plain = engine.GetScene().CreateObject("Plain", root);
    auto& follow = plain.AddComponent<UpdateUIPosition>();
    follow.worldObject = root;
    follow.canvasRect = canvas;
    Start();
    EXPECT_TRUE(log.HasErrorContaining("needs a UI rectangle"));
}

struct TutorialHandTest : HelperScene {
    TutorialHand* hand = nullptr;
    engine::TweenPlayer* slide = nullptr;
    // The tween gets a kind and a duration but no end points, because AnimateHandPosition writes
    // those on each call. Start() comes last, so every test begins with the hand wired and one
    // frame old.
    void SetUp() override {
        HelperScene::SetUp();
        auto& o = UiObject("Hand");
        hand = &o.AddComponent<TutorialHand>();
        slide = &o.AddComponent<engine::TweenPlayer>();
        engine::Tween t;
        t.property = engine::TweenKind::AnchoredPosition;
        t.duration = 0.5f;
        slide->tweens.push_back(t);
        hand->positionTween = slide;
        hand->canvasRect = canvas;
        hand->offset = {30, -60};
        Start();
    }
};

TEST_F(TutorialHandTest, StartsHiddenAndSlidesFromThePointTowardsTheDirection) {
    EXPECT_FALSE(hand->Object().ActiveSelf());
    // A point right of and below the centre, so a swapped axis or a flipped sign would show in the
    // comparison.
    glm::vec3 world = WorldUnder(engine::Input::State().ScreenSize() * glm::vec2(0.75f, 0.25f));
    glm::vec2 p = UIHelper::CanvasPosition(world, *canvas);
    hand->AnimateHandPosition(world, SwipeDirection::Left);
    EXPECT_TRUE(hand->Object().ActiveSelf());
    EXPECT_EQ(glm::vec2(slide->tweens[0].from), p);
    // Left means 5 canvas units along negative x. Neither end point of the tween contains the
    // hand's offset; that shows up only in the rectangle's own position, checked below before
    // another frame runs.
    EXPECT_EQ(glm::vec2(slide->tweens[0].to), p + glm::vec2(-5, 0));
    EXPECT_TRUE(slide->IsPlaying());
    EXPECT_EQ(hand->Object().GetComponent<engine::RectTransform>()->AnchoredPosition(), p + hand->offset);

    // Stopping also rewinds the slide to time 0, beyond hiding the hand.
    hand->Stop();
    EXPECT_FALSE(hand->Object().ActiveSelf());
    EXPECT_FALSE(slide->IsPlaying());
    EXPECT_FLOAT_EQ(slide->CurrentTime(), 0.0f);
}

// The value 7 names no direction, so this pins the order of work: the hand is switched on and the
// start point written before the direction is looked at, and playback begins after it. A caller
// that catches the exception is left with a visible hand that is not sliding.
TEST_F(TutorialHandTest, ADirectionOutsideTheFourFailsAfterTheHandIsShownAndTheSlideStartIsSet) {
    glm::vec3 world = WorldUnder({100, 100});
    glm::vec2 p = UIHelper::CanvasPosition(world, *canvas);
    EXPECT_THROW(hand->AnimateHandPosition(world, static_cast<SwipeDirection>(7)), engine::ArgumentOutOfRange);
    EXPECT_TRUE(hand->Object().ActiveSelf());
    EXPECT_EQ(glm::vec2(slide->tweens[0].from), p);
    EXPECT_FALSE(slide->IsPlaying());
}

// PositionAt depends only on the time given and the two radii, so no scene or engine is needed.
// The curve starts at the full horizontal radius, (3, 0).
TEST(TutorialMovementTest, AFigureEightThroughTheRadiusAndTheCentre) {
    TutorialMovement m;
    m.radiusX = 3.0f;
    m.radiusY = 2.0f;
    glm::vec3 start = m.PositionAt(0.0f);
    EXPECT_FLOAT_EQ(start.x, 3.0f);
    EXPECT_FLOAT_EQ(start.y, 0.0f);
    // acos(-1) is pi, so this is a quarter of the period, where the curve crosses itself. The
    // cosine there is not exactly zero in floats, hence the tolerance.
    glm::vec3 centre = m.PositionAt(std::acos(-1.0f) / 2);
    EXPECT_NEAR(centre.x, 0.0f, 1e-6f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-6f);
    // A loop's height is radiusY / (2 * sqrt(2)), not radiusY: for 2 that gives about 0.707. The
    // thousand samples cover 0 to about 6.27, nearly one full turn, finely enough to meet the peak
    // within 0.001.
    float top = 0.0f;
    for (int i = 0; i < 1000; ++i) top = std::max(top, m.PositionAt(i * 0.00628f).y);
    EXPECT_NEAR(top, 2.0f / (2.0f * std::sqrt(2.0f)), 1e-3f);
}

struct ColourSwingTest : HelperScene {};

TEST_F(ColourSwingTest, WhiteToClearInHalfASecondAndBackInTheOtherHalfOfScaledTime) {
    auto& o = UiObject("TapToPlay");
    // The text is added before the swing and the test never assigns swing.text itself; the
    // component has to find it on its own object.
    o.AddComponent<engine::Text>();
    auto& swing = o.AddComponent<TMPColorAnimation>();
    swing.Reset();
    Start(); // the first frame has no time
    // Thirty frames make half a second, so a frame is 1/60 s. The direction has already turned to
    // -1 in the frame that reaches the transparent end.
    Frames(30);
    EXPECT_NEAR(swing.text->color.a, 0.0f, 1e-4f) << "transparent after 0.5 s";
    EXPECT_EQ(swing.Direction(), -1);
    Frames(30);
    EXPECT_NEAR(swing.text->color.a, 1.0f, 1e-4f) << "opaque again after 1 s";
    // The time scale is global and is put back to 1 at the end, or later tests would run with
    // stopped time. The comparison is exact because a frame of zero length must add nothing at
    // all.
    engine::Time::SetTimeScale(0.0f);
    float t = swing.Progress();
    Frames(30);
    EXPECT_EQ(swing.Progress(), t) << "a time scale of 0 holds it";
    engine::Time::SetTimeScale(1.0f);
}

struct SwipeTest : HelperScene {
    SwipeDetector* detector = nullptr;
    std::vector<SwipeDirection> swipes;
    // Starts the detector first and registers the recorder afterwards, so swipes holds only what
    // is raised from then on. Call it once per test, before Drag.
    void Build(bool afterRelease, glm::vec2 screen = {1080, 1920}) {
        engine::Input::State().SetScreenSize(screen);
        detector = &UiObject("Swipes").AddComponent<SwipeDetector>();
        detector->detectSwipeAfterRelease = afterRelease;
        Start();
        detector->swipeEvent.Register(engine::Callback<SwipeDirection>::Bound(
            nullptr, "record", [this](SwipeDirection d) { swipes.push_back(d); }));
    }
    // A mouse drag from `from` by `by` in `steps` frames of movement, then a release.
    void Drag(glm::vec2 from, glm::vec2 by, int steps) {
        // The entries run later, one a frame, so each captures its position by value. With n steps
        // there are n + 2 entries: the press, n moves and the release.
        feed.push_back([from](engine::InputState& s) { s.PointerDown(from); });
        for (int i = 1; i <= steps; ++i)
            feed.push_back([p = from + by * (float(i) / float(steps))](engine::InputState& s) { s.PointerMove(p); });
        // Released exactly where the last move ended, so the release adds no distance of its own.
        feed.push_back([p = from + by](engine::InputState& s) { s.PointerUp(p); });
        // One frame more than there are entries, which leaves the feed drained and an idle frame
        // behind before the next drag.
        Frames(steps + 3);
    }
};

TEST_F(SwipeTest, ThresholdIsStrictAndTheLongerAxisNamesTheSwipe) {
    using D = SwipeDirection;
    struct Case {
        const char* name;
        glm::vec2 by;
        std::vector<D> expected;
    };
    const Case cases[] = {
        {"162 px is not enough", {162, 0}, {}},
        {"163 px is one", {163, 0}, {D::Right}},
        {"a tie goes horizontal", {200, 200}, {D::Right}},
        {"one more pixel up wins", {200, 201}, {D::Up}},
        {"down", {0, -300}, {D::Down}},
        {"left", {-300, 0}, {D::Left}},
    };
    // The detector is shared by all the cases, so each one also shows that an earlier drag leaves
    // nothing behind. A single movement step makes the whole distance arrive at once, giving at
    // most one detection.
    Build(false);
    EXPECT_FLOAT_EQ(detector->MinDistanceForSwipe(), 162.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        swipes.clear();
        Drag({500, 800}, c.by, 1);
        EXPECT_EQ(swipes, c.expected);
    }
}

TEST_F(SwipeTest, ASlowDragReportsASwipeEveryThresholdWhileMovingOrOneAtTheRelease) {
    Build(false);
    // One pixel a frame. The distance must exceed 162, so a swipe comes at 163, 326 and 489
    // pixels, and the last 11 are too few for a fourth. fingerUp then stays at 100 + 489 = 589.
    Drag({100, 800}, {500, 0}, 500);
    EXPECT_EQ(swipes, std::vector<SwipeDirection>(3, SwipeDirection::Right));
    EXPECT_FLOAT_EQ(detector->fingerUp.x, 100.0f + 3 * 163.0f) << "measured from the last detection";
}

TEST_F(SwipeTest, AfterReleaseALongDragReportsOnlyOnce) {
    Build(true);
    // Two pixels a frame over 800. Reported while moving, this would give four swipes, at 164,
    // 328, 492 and 656; waiting for the release turns the whole distance into one.
    Drag({100, 800}, {800, 0}, 400);
    EXPECT_EQ(swipes, std::vector<SwipeDirection>{SwipeDirection::Right});
}

TEST_F(SwipeTest, ATouchDragIsReadFromTheFirstTouch) {
    Build(false);
    auto touch = [](glm::vec2 p, engine::TouchPhase phase) {
        return [p, phase](engine::InputState& s) { s.SetTouches({engine::Touch{0, p, phase}}); };
    };
    feed.push_back(touch({500, 500}, engine::TouchPhase::Began));
    feed.push_back(touch({500, 700}, engine::TouchPhase::Moved));
    feed.push_back(touch({500, 700}, engine::TouchPhase::Stationary));
    // Only 50 pixels below where the touch began, which is under the threshold. It counts as a
    // swipe down because the distance is taken from 700, where the previous swipe was seen.
    feed.push_back(touch({500, 450}, engine::TouchPhase::Moved));
    feed.push_back(touch({500, 450}, engine::TouchPhase::Ended));
    Frames(6);
    EXPECT_EQ(swipes, (std::vector<SwipeDirection>{SwipeDirection::Up, SwipeDirection::Down}))
        << "up 200, then down 250 from where the first was seen; the release adds nothing";
}

struct UrlButtonTest : test::GameFixture {};

// The button needs no scene object for this. Each click leaves one line in the event log, and an
// empty address is neither skipped nor replaced.
TEST_F(UrlButtonTest, TheAddressIsPassedOnAsAuthoredEvenWhenEmpty) {
    for (const char* url : {"https://hoophop.example/privacy", ""}) {
        URLButton button;
        button.url = url;
        button.Click();
    }
    auto lines = EventLines();
    // Stops the test here on a wrong count, since the checks below index both lines.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find(R"("open_url":"https://hoophop.example/privacy")"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find(R"("open_url":"")"), std::string::npos) << lines[1];
}

} // namespace
