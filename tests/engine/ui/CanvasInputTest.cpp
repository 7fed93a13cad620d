// The canvas turning pointer input into pointer-over answers and button clicks, headless: an
// input hook fills the state the way the input script does, the canvas system's hook follows.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/loop/Engine.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// What buttons call in these tests.
class Counter : public Component {
    HH_COMPONENT(Counter)
public:
    int hits = 0;
    std::vector<std::string> calls;
    void DescribeOperations(OperationTable& t) override {
        t.Add("Hit", [this] {
            ++hits;
            calls.push_back("Hit");
        });
        t.AddInt("Add", [this](int n) {
            hits += n;
            calls.push_back("Add " + std::to_string(n));
        });
        t.Add("Fail", [] { throw Failure("the binding broke"); });
    }
};

class CanvasInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scene& scene = engine.GetScene();
        scene.CreateObject("EventSystem").AddComponent<EventSystem>();
        canvasObject = &scene.CreateObject("Canvas");
        canvasObject->AddComponent<Canvas>();
        counter = &scene.CreateObject("Counter").AddComponent<Counter>();
        engine.AddInputHook([this] {
            input.BeginFrame();
            if (next) next(input);
            next = nullptr;
        });
        canvas.Install(engine, input);
    }

    // A button whose centre is at `centre` (canvas = screen pixels here), calling Hit.
    Button& MakeButton(const char* name, glm::vec2 centre, SceneObject* parent = nullptr, glm::vec2 size = {100, 60}) {
        auto& o = engine.GetScene().CreateObject(name, parent ? parent : canvasObject);
        auto& rt = o.AddComponent<RectTransform>();
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetAnchoredPosition(centre);
        rt.SetSizeDelta(size);
        o.AddComponent<Image>();
        auto& b = o.AddComponent<Button>();
        b.onClick.push_back(Bind("Hit"));
        return b;
    }
    Binding Bind(const char* operation, int arg = -1) {
        Binding b;
        b.target = counter;
        b.operation = operation;
        if (arg >= 0) {
            b.kind = 1;
            b.intArg = arg;
        }
        return b;
    }
    SceneObject& MakeGroupObject(const char* name) {
        return engine.GetScene().CreateObject(name, canvasObject); // no rect: the whole canvas
    }

    // One frame with these input calls made first.
    void Frame(std::function<void(InputState&)> fill = nullptr) {
        next = std::move(fill);
        engine.Frame();
    }
    void Press(glm::vec2 p) {
        Frame([p](InputState& s) { s.PointerDown(p); });
    }
    void Release(glm::vec2 p) {
        Frame([p](InputState& s) { s.PointerUp(p); });
    }
    void Tap(glm::vec2 p) {
        Press(p);
        Release(p);
    }
    static bool OverUi(int pointer) { return EventSystem::Current()->IsPointerOverElement(pointer); }

    Engine engine;
    InputState input;
    CanvasSystem canvas;
    std::function<void(InputState&)> next;
    SceneObject* canvasObject = nullptr;
    Counter* counter = nullptr;
};

TEST_F(CanvasInputTest, ReleaseOverThePressedButtonClicksOnce) {
    Button& play = MakeButton("Play", {270, 480});
    Press({280, 470});
    EXPECT_EQ(counter->hits, 0) << "nothing happens on the press";
    EXPECT_TRUE(play.IsPressed());
    EXPECT_TRUE(OverUi(CanvasSystem::MOUSE_POINTER));
    Release({260, 490});
    EXPECT_EQ(counter->hits, 1);
    EXPECT_FALSE(play.IsPressed());
    Frame();
    Frame([](InputState& s) { s.PointerMove({270, 480}); });
    EXPECT_EQ(counter->hits, 1) << "one release, one click";
    // A press and release inside one frame (a scripted tap) is a click too.
    Frame([](InputState& s) {
        s.PointerDown({270, 480});
        s.PointerUp({270, 480});
    });
    EXPECT_EQ(counter->hits, 2);
}

TEST_F(CanvasInputTest, BindingsRunInOrderAndAFailingOneDoesNotStopTheRest) {
    Button& b = MakeButton("Play", {270, 480});
    b.onClick = {Bind("Add", 2), Bind("Fail"), Bind("Missing"), Binding{}, Bind("Hit")};
    Log::SetConsoleEnabled(false);
    LogCapture logs;
    Tap({270, 480});
    Log::SetConsoleEnabled(true);
    EXPECT_EQ(counter->calls, (std::vector<std::string>{"Add 2", "Hit"}));
    ASSERT_EQ(logs.Errors().size(), 3u);
    EXPECT_TRUE(logs.HasErrorContaining("Button.onClick on 'Play' failed: the binding broke"));
}

TEST_F(CanvasInputTest, PressOnOneButtonAndReleaseOnAnotherClicksNeither) {
    Button& a = MakeButton("A", {150, 480});
    Button& b = MakeButton("B", {390, 480});
    b.onClick = {Bind("Add", 10)};
    Press({150, 480});
    Release({390, 480});
    EXPECT_EQ(counter->hits, 0);
    EXPECT_FALSE(a.IsPressed());
    // Sliding off and back on before the release still clicks the pressed one.
    Press({150, 480});
    Frame([](InputState& s) { s.PointerMove({390, 480}); });
    EXPECT_FALSE(a.IsPressed()) << "not shown pressed while the pointer is off it";
    Frame([](InputState& s) { s.PointerMove({150, 480}); });
    EXPECT_TRUE(a.IsPressed());
    Release({150, 480});
    EXPECT_EQ(counter->hits, 1);
    // Release over bare canvas: nothing.
    Press({150, 480});
    Release({20, 20});
    EXPECT_EQ(counter->hits, 1);
}

TEST_F(CanvasInputTest, ButtonsThatCannotBeUsedAtReleaseDoNotClick) {
    struct Case {
        const char* name;
        std::function<void(Button&, SceneObject& group)> before; // before the press
        std::function<void(Button&)> between;                    // between press and release
    } cases[] = {
        {"group not interactable",
         [](Button&, SceneObject& g) { g.AddComponent<CanvasGroup>().SetInteractable(false); }, nullptr},
        {"button not interactable", [](Button& b, SceneObject&) { b.interactable = false; }, nullptr},
        {"made not interactable while held", nullptr, [](Button& b) { b.interactable = false; }},
        {"deactivated while held", nullptr, [](Button& b) { b.Object().SetActive(false); }},
        {"disabled while held", nullptr, [](Button& b) { b.SetEnabled(false); }},
        {"destroyed while held", nullptr, [](Button& b) { b.Object().GetScene().Destroy(b.Object()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& group = MakeGroupObject(c.name);
        Button& b = MakeButton("Button", {270, 480}, &group);
        if (c.before) c.before(b, group);
        Press({270, 480});
        if (c.between) {
            c.between(b);
            Frame(); // lets a destruction go through
        }
        Release({270, 480});
        EXPECT_EQ(counter->hits, 0);
        engine.GetScene().Destroy(group);
        Frame();
    }
    // The group that forbade clicks still takes the pointer: it is over interface.
    auto& group = MakeGroupObject("Locked");
    group.AddComponent<CanvasGroup>().SetInteractable(false);
    MakeButton("Button", {270, 480}, &group);
    Press({270, 480});
    EXPECT_TRUE(OverUi(CanvasSystem::MOUSE_POINTER));
}

TEST_F(CanvasInputTest, AnInvisibleGroupStillBlocksWhileANonBlockingOneLetsThePointerThrough) {
    Button& below = MakeButton("Below", {270, 480});
    below.onClick = {Bind("Add", 100)};
    auto& overlay = MakeGroupObject("Overlay");
    auto& group = overlay.AddComponent<CanvasGroup>();
    group.SetAlpha(0.0f);
    MakeButton("Over", {270, 480}, &overlay);

    Tap({270, 480});
    EXPECT_EQ(counter->hits, 1) << "the alpha-0 button on top took the click";
    EXPECT_TRUE(OverUi(CanvasSystem::MOUSE_POINTER));

    group.SetBlocksRaycasts(false);
    Tap({270, 480});
    EXPECT_EQ(counter->hits, 101) << "the pointer went through to the button below";
    below.Object().SetActive(false);
    Frame([](InputState& s) { s.PointerMove({270, 480}); });
    EXPECT_FALSE(OverUi(CanvasSystem::MOUSE_POINTER)) << "nothing else under it";

    // A graphic that is not a raycast target lets the pointer through the same way.
    group.SetBlocksRaycasts(true);
    for (auto* image : overlay.GetComponentsInChildren<Image>()) image->raycastTarget = false;
    Frame([](InputState& s) { s.PointerMove({270, 481}); });
    EXPECT_FALSE(OverUi(CanvasSystem::MOUSE_POINTER));
}

TEST_F(CanvasInputTest, TheTopMostGraphicTakesThePointer) {
    MakeButton("Back", {270, 480}).onClick = {Bind("Add", 100)};
    MakeButton("Front", {270, 480}); // a later sibling draws over the earlier one
    Tap({270, 480});
    EXPECT_EQ(counter->hits, 1);
    // A label over a button is a graphic too, but the press goes up to the button it sits in.
    Button& labelled = MakeButton("Labelled", {270, 200});
    labelled.onClick = {Bind("Add", 10)};
    auto& label = engine.GetScene().CreateObject("Label", &labelled.Object());
    label.AddComponent<Text>().text = "PLAY";
    Tap({270, 200});
    EXPECT_EQ(counter->hits, 11);
    EXPECT_EQ(canvas.Raycast({270, 200}).node->object, &label);
}

TEST_F(CanvasInputTest, TouchDataGoesOnTheReleaseFrame) {
    MakeButton("Play", {270, 480});
    auto touch = [](TouchPhase phase, glm::vec2 p = {270, 480}) {
        return [phase, p](InputState& s) { s.SetTouches({Touch{0, p, phase}}); };
    };
    Frame(touch(TouchPhase::Began));
    EXPECT_TRUE(OverUi(0));
    EXPECT_FALSE(OverUi(CanvasSystem::MOUSE_POINTER)) << "the mouse is not looked at while touches are down";
    Frame(touch(TouchPhase::Stationary));
    EXPECT_TRUE(OverUi(0));
    EXPECT_EQ(counter->hits, 0);
    Frame(touch(TouchPhase::Ended));
    EXPECT_FALSE(OverUi(0)) << "removed on the release frame";
    EXPECT_EQ(counter->hits, 1) << "a tap clicks";

    // A second finger on bare canvas is its own pointer; a cancelled touch never clicks.
    Frame([](InputState& s) {
        s.SetTouches({Touch{0, {270, 480}, TouchPhase::Began}, Touch{1, {20, 20}, TouchPhase::Began}});
    });
    EXPECT_TRUE(OverUi(0));
    EXPECT_FALSE(OverUi(1));
    Frame(touch(TouchPhase::Canceled));
    EXPECT_FALSE(OverUi(0));
    EXPECT_EQ(counter->hits, 1);
    // A touch the provider drops without a release takes its data with it.
    Frame(touch(TouchPhase::Began));
    Frame([](InputState& s) { s.SetTouches({}); });
    EXPECT_FALSE(OverUi(0));
    EXPECT_EQ(counter->hits, 1);
}

TEST_F(CanvasInputTest, TheMousePointerIsTrackedOnlyWhileOnTheScreen) {
    MakeButton("Play", {270, 480});
    Frame();
    EXPECT_FALSE(OverUi(CanvasSystem::MOUSE_POINTER)) << "no pointer yet";
    Frame([](InputState& s) { s.PointerMove({270, 480}); });
    EXPECT_TRUE(OverUi(CanvasSystem::MOUSE_POINTER)) << "hovering counts, no press needed";
    Frame([](InputState& s) { s.PointerLeave(); });
    EXPECT_FALSE(OverUi(CanvasSystem::MOUSE_POINTER));
    // Focus lost mid-press: the state lets go without a release, and no click follows later.
    Press({270, 480});
    Frame([](InputState& s) { s.ReleaseAll(); });
    Release({270, 480});
    EXPECT_EQ(counter->hits, 0);
}

TEST_F(CanvasInputTest, WithoutAnEventSystemTheInterfaceTakesNoPointer) {
    MakeButton("Play", {270, 480});
    EventSystem* events = EventSystem::Current();
    ASSERT_NE(events, nullptr);
    events->Object().SetActive(false);
    Tap({270, 480});
    EXPECT_EQ(counter->hits, 0);
    events->Object().SetActive(true);
    Tap({270, 480});
    EXPECT_EQ(counter->hits, 1);
}

} // namespace
} // namespace engine
