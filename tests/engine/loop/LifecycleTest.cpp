/*
 * Runs an Engine frame by frame and checks which component steps run, how often and in what order.
 * Most tests attach Recorders, which write "label.step" strings to one shared list, and compare
 * that list with an expected timeline. Creation, enabling and disabling are recorded at once, when
 * a component is added or switched, whereas starting, updating and the removal of destroyed
 * objects wait for a frame. Tests that need a clean slate clear the list after their set-up
 * frames.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/loop/Engine.h"

using namespace engine;

namespace {
// Global so that every recording component can reach it without being handed anything; SetUp
// empties it before each test.
std::vector<std::string> g_events;
// Read by the label initialiser when a Recorder is constructed, because AddComponent is called
// without arguments.
std::string g_nextLabel = "r";

class Recorder : public Component {
    HH_COMPONENT(Recorder)
public:
    std::string label = g_nextLabel;
    // The hooks are empty by default and skipped then. A test that needs one to act a single time
    // has it reset itself to nullptr.
    std::function<void(Recorder&)> onUpdate;
    std::function<void(Recorder&)> onCreate;
    std::function<void(Recorder&)> onStart;
    bool failInUpdate = false;

protected:
    void OnCreate() override {
        g_events.push_back(label + ".create");
        if (onCreate) onCreate(*this);
    }
    void OnEnable() override { g_events.push_back(label + ".enable"); }
    void OnStart() override {
        g_events.push_back(label + ".start");
        if (onStart) onStart(*this);
    }
    void OnUpdate() override {
        g_events.push_back(label + ".update");
        // Thrown after the event is recorded, so the list shows that the call was made even though
        // it failed.
        if (failInUpdate) throw Failure("boom");
        if (onUpdate) onUpdate(*this);
    }
    void OnLateUpdate() override { g_events.push_back(label + ".late"); }
    void OnDisable() override { g_events.push_back(label + ".disable"); }
    void OnDestroy() override { g_events.push_back(label + ".destroy"); }
};

// Per-frame code a kind inherits from a base between it and Component, and code of its own.
class Stepper : public Component {
protected:
    void OnUpdate() override { g_events.push_back("stepper.update"); }
    void OnFixedUpdate() override { g_events.push_back("stepper.fixed"); }
};
class LateStepper : public Stepper {
    HH_COMPONENT(LateStepper)
protected:
    void OnLateUpdate() override { g_events.push_back("stepper.late"); }
};

// Counts its preparations apart from the lifecycle the other tests record.
class Preparer : public Component {
    HH_COMPONENT(Preparer)
public:
    int prepared = 0;
    int createdAfterPrepared = 0; // OnCreate calls that came after a preparation

protected:
    void OnPrepare() override { ++prepared; }
    // The comparison adds 1 or 0, so a creation that ran before any preparation is not counted.
    void OnCreate() override { createdAfterPrepared += prepared > 0; }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_events.clear(); }
    // Records frame boundaries so the expected lists read as a timeline.
    void Frame() {
        // The count is read before the frame runs, so the marker adds 1 to name the frame about to
        // start.
        g_events.push_back("--frame " + std::to_string(engine.FrameCount() + 1));
        engine.Frame();
    }
    Recorder& Add(SceneObject& o, const std::string& label) {
        g_nextLabel = label; // the label must be set before the creation step runs
        return o.AddComponent<Recorder>();
    }
    Engine engine;
};

using Events = std::vector<std::string>;
} // namespace

TEST_F(LifecycleTest, ObjectActiveAtLoadRunsCreateEnableThenStartBeforeFirstUpdate) {
    auto& o = engine.GetScene().CreateObject("a");
    Add(o, "a");
    Frame();
    Frame();
    EXPECT_EQ(g_events, (Events{"a.create", "a.enable", "--frame 1", "a.start", "a.update", "a.late", "--frame 2",
                                "a.update", "a.late"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrameWithoutUpdateInItsBirthFrame) {
    auto& spawner = Add(engine.GetScene().CreateObject("s"), "s");
    spawner.onUpdate = [&](Recorder& self) {
        auto& child = engine.GetScene().CreateObject("b");
        // The object is active, so its creation and enabling are recorded right here, inside the
        // spawner's update. It gets no late update in this frame either, and its start comes
        // before all updates of the next.
        Add(child, "b");
        self.onUpdate = nullptr;
    };
    Frame();
    Frame();
    EXPECT_EQ(g_events, (Events{"s.create", "s.enable", "--frame 1", "s.start", "s.update", "b.create", "b.enable",
                                "s.late", "--frame 2", "b.start", "s.update", "b.update", "s.late", "b.late"}));
}

TEST_F(LifecycleTest, InactiveObjectRunsNothingUntilActivated) {
    auto& o = engine.GetScene().CreateObject("i", nullptr, false);
    // The child is active itself and held back only by its parent. Switching the parent on
    // therefore wakes both, the parent's create and enable coming before the child's.
    auto& child = engine.GetScene().CreateObject("c", &o);
    Add(o, "i");
    Add(child, "c");
    Frame();
    EXPECT_EQ(g_events, (Events{"--frame 1"}));
    o.SetActive(true);
    EXPECT_TRUE(child.ActiveInHierarchy());
    Frame();
    EXPECT_EQ(g_events, (Events{"--frame 1", "i.create", "i.enable", "c.create", "c.enable", "--frame 2", "i.start",
                                "c.start", "i.update", "c.update", "i.late", "c.late"}));
}

TEST_F(LifecycleTest, DeactivationPropagatesButLeavesSelfInactiveChildrenAlone) {
    auto& root = engine.GetScene().CreateObject("root");
    auto& a = engine.GetScene().CreateObject("a", &root);
    auto& b = engine.GetScene().CreateObject("b", &root);
    Add(a, "a");
    Add(b, "b");
    // Switched off before the parent, so b has already had its disable and gets no second one when
    // root goes off.
    b.SetActive(false);
    Frame();
    g_events.clear();
    root.SetActive(false);
    EXPECT_EQ(g_events, (Events{"a.disable"}));
    EXPECT_FALSE(a.ActiveInHierarchy());
    EXPECT_TRUE(a.ActiveSelf());
    g_events.clear();
    // Coming back on only enables: creation and start are not repeated for a component that has
    // had them.
    root.SetActive(true);
    EXPECT_EQ(g_events, (Events{"a.enable"})); // b stays off: it is inactive itself
    EXPECT_FALSE(b.ActiveInHierarchy());
}

TEST_F(LifecycleTest, DestroyDuringUpdateIsDeferredToTheEndOfTheFrame) {
    auto& victim = engine.GetScene().CreateObject("v");
    auto& child = engine.GetScene().CreateObject("vc", &victim);
    Add(victim, "v");
    Add(child, "vc");
    auto& killer = Add(engine.GetScene().CreateObject("k"), "k");
    // Gets creation and start out of the way, so the list compared below holds only the frame with
    // the destruction.
    Frame();
    Handle<SceneObject> handle(&victim);
    Handle<Recorder> childComp(child.GetComponent<Recorder>());
    killer.onUpdate = [&](Recorder& self) {
        // Destroying the parent takes its child along. Both still get their late update in this
        // frame, and both are disabled before either is destroyed.
        engine.GetScene().Destroy(victim);
        EXPECT_FALSE(handle == nullptr); // still there until the flush
        self.onUpdate = nullptr;
    };
    g_events.clear();
    Frame();
    EXPECT_EQ(g_events, (Events{"--frame 2", "v.update", "vc.update", "k.update", "v.late", "vc.late", "k.late",
                                "v.disable", "vc.disable", "v.destroy", "vc.destroy"}));
    EXPECT_TRUE(handle == nullptr);
    EXPECT_TRUE(childComp == nullptr);
    EXPECT_FALSE(static_cast<bool>(childComp));
    // Using a handle whose target is gone throws instead of reading freed memory.
    EXPECT_THROW((void)childComp->label, MissingReference);
    g_events.clear();
    Frame();
    EXPECT_EQ(g_events, (Events{"--frame 3", "k.update", "k.late"}));
}

TEST_F(LifecycleTest, DisabledComponentIsCreatedButNeitherEnabledNorStartedUntilEnabled) {
    auto& o = engine.GetScene().CreateObject("o", nullptr, false);
    auto& r = Add(o, "r");
    // Done while the object is still inactive, so no step has run yet; switching the object on
    // then creates the component without enabling it.
    r.SetEnabled(false);
    o.SetActive(true);
    Frame();
    EXPECT_EQ(g_events, (Events{"r.create", "--frame 1"}));
    r.SetEnabled(true);
    Frame();
    EXPECT_EQ(g_events, (Events{"r.create", "--frame 1", "r.enable", "--frame 2", "r.start", "r.update", "r.late"}));
}

TEST_F(LifecycleTest, FailureEndsOneCallNotTheFrame) {
    // Has to exist before the frame runs in order to catch the error logged in it.
    LogCapture log;
    auto& bad = Add(engine.GetScene().CreateObject("bad"), "bad");
    Add(engine.GetScene().CreateObject("good"), "good");
    bad.failInUpdate = true;
    Frame();
    EXPECT_NE(std::find(g_events.begin(), g_events.end(), "good.update"), g_events.end());
    // Only the failing call is lost: the same component still gets its late update in the same
    // frame.
    EXPECT_NE(std::find(g_events.begin(), g_events.end(), "bad.late"), g_events.end());
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0], "Recorder.OnUpdate on 'bad' failed: boom");
}

TEST_F(LifecycleTest, PerFrameCodeInheritedFromABaseKindIsCalledInOrder) {
    auto& o = engine.GetScene().CreateObject("o");
    Add(o, "a");
    o.AddComponent<LateStepper>();
    Add(o, "b");
    // The first frame has no elapsed time, so six frames cover 5/60 s, about 0.083 s, which is
    // room for four fixed steps of 0.02 s.
    for (int i = 0; i < 6; ++i) Frame();
    const auto fixed = std::count(g_events.begin(), g_events.end(), "stepper.fixed");
    EXPECT_GT(fixed, 0) << "the fixed steps reach the inherited code";
    std::erase(g_events, "stepper.fixed");
    g_events.clear();
    Frame();
    // Fixed steps do not line up with frames of 1/60 s, so whether one falls into this frame is
    // left out of the comparison.
    std::erase(g_events, "stepper.fixed");
    EXPECT_EQ(g_events,
              (Events{"--frame 7", "a.update", "stepper.update", "b.update", "a.late", "stepper.late", "b.late"}));
}

TEST_F(LifecycleTest, AWaitingComponentEnabledByAnotherStartStartsTheNextFrame) {
    auto& waiting = Add(engine.GetScene().CreateObject("w"), "w");
    waiting.SetEnabled(false);
    Frame();
    Frame(); // nothing changes: w only waits
    Recorder& b = Add(engine.GetScene().CreateObject("b"), "b");
    // Set after creation but in time, since the start waits for the next frame.
    b.onStart = [&](Recorder&) { waiting.SetEnabled(true); };
    g_events.clear();
    Frame();
    Frame();
    // Enabling takes effect inside b's start, but the start of w waits for frame 4. There w runs
    // ahead of b again, in the order of their objects and not of their starts.
    EXPECT_EQ(g_events, (Events{"--frame 3", "b.start", "w.enable", "b.update", "b.late", "--frame 4", "w.start",
                                "w.update", "b.update", "w.late", "b.late"}));
}

TEST_F(LifecycleTest, FindFirstActiveSkipsInactiveAndDestroyed) {
    auto& off = engine.GetScene().CreateObject("off", nullptr, false);
    Add(off, "off");
    EXPECT_EQ(engine.GetScene().FindFirstActive<Recorder>(), nullptr);
    auto& on = engine.GetScene().CreateObject("on");
    auto& r = Add(on, "on");
    EXPECT_EQ(engine.GetScene().FindFirstActive<Recorder>(), &r);
    engine.GetScene().Destroy(on);
    // The destroyed object is removed at the end of a frame, so one has to pass before the search
    // is repeated.
    engine.Frame();
    EXPECT_EQ(engine.GetScene().FindFirstActive<Recorder>(), nullptr);
}

TEST_F(LifecycleTest, ComponentsInChildrenIncludeInactiveInHierarchyOrder) {
    auto& s = engine.GetScene();
    auto& root = s.CreateObject("root");
    auto& a = s.CreateObject("a", &root);
    auto& a1 = s.CreateObject("a1", &a, false);
    auto& b = s.CreateObject("b", &root);
    // Added in an order unlike the hierarchy's, so the expected lists can only come from walking
    // the tree: each parent first, then its children in creation order.
    for (auto* o : {&b, &a1, &a, &root}) Add(*o, o->Name());
    auto labels = [](const std::vector<Recorder*>& v) {
        std::vector<std::string> out;
        for (auto* r : v) out.push_back(r->label);
        return out;
    };
    EXPECT_EQ(labels(root.GetComponentsInChildren<Recorder>(true)), (Events{"root", "a", "a1", "b"}));
    EXPECT_EQ(labels(root.GetComponentsInChildren<Recorder>(false)), (Events{"root", "a", "b"}));
}

TEST_F(LifecycleTest, SurvivorsOutliveSceneUnload) {
    auto& keep = engine.GetScene().CreateObject("keep");
    // The mark is put on the child, yet it is the root above it that survives, as a child cannot
    // stay without its parent.
    engine.GetScene().CreateObject("child", &keep).DontDestroyOnLoad();
    engine.GetScene().CreateObject("drop");
    engine.GetScene().Unload();
    ASSERT_EQ(engine.GetScene().Roots().size(), 1u);
    EXPECT_EQ(engine.GetScene().Roots()[0]->Name(), "keep");
}

// A component is made ready once as it joins a live scene, switched on or not, before anything
// else it runs; a template scene's copy is never prepared, its copies in a live scene are.
TEST_F(LifecycleTest, ComponentsArePreparedOnceAsTheyJoinALiveSceneEvenSwitchedOff) {
    Scene& scene = engine.GetScene();
    auto& off = scene.CreateObject("off", nullptr, false);
    auto& added = off.AddComponent<Preparer>();
    EXPECT_EQ(added.prepared, 1);
    EXPECT_EQ(added.createdAfterPrepared, 0) << "not created while switched off";
    // Preparation already happened when the component was added, so switching on brings only the
    // creation, and the count stays at 1.
    off.SetActive(true);
    Frame();
    EXPECT_EQ(added.prepared, 1);
    EXPECT_EQ(added.createdAfterPrepared, 1);

    Scene templates(Scene::Kind::Templates);
    auto& root = templates.CreateObject("t");
    // Inactive in the template, and its copy is too, which lets the checks below tell preparation
    // from creation.
    auto& child = templates.CreateObject("c", &root, false);
    auto& original = child.AddComponent<Preparer>();
    EXPECT_EQ(original.prepared, 0);
    SceneObject& copy = scene.Instantiate(root);
    auto* copied = copy.GetChild(0).GetComponent<Preparer>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->prepared, 1) << "prepared though its object is off";
    // Instantiating prepares the copy alone; the original in the template scene keeps its count of
    // 0.
    EXPECT_EQ(original.prepared, 0);
    copy.GetChild(0).SetActive(true);
    Frame();
    EXPECT_EQ(copied->prepared, 1);
    EXPECT_EQ(copied->createdAfterPrepared, 1);
}
