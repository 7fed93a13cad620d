#include <gtest/gtest.h>

#include "engine/core/BlockPool.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/loop/Engine.h"

using namespace engine;

namespace {
class Waiter : public Component {
    HH_COMPONENT(Waiter)
public:
    std::vector<uint64_t> landed; // frame numbers at which a wait ended
    int touched = 0;

    Sequence WaitScaled(float s) {
        co_await WaitSeconds(s);
        landed.push_back(Time::FrameCount());
    }
    Sequence WaitReal(int ms) {
        co_await Delay(ms);
        ++touched;
        landed.push_back(Time::FrameCount());
    }
    Sequence WaitFrames(int n) {
        for (int i = 0; i < n; ++i) co_await NextFrame();
        landed.push_back(Time::FrameCount());
    }
    Sequence Nested() {
        co_await WaitFrames(2);
        co_await WaitReal(50);
        landed.push_back(1000 + Time::FrameCount());
    }
    Sequence Failing() {
        co_await NextFrame();
        throw Failure("sequence broke");
    }
    Sequence StopsItself() {
        co_await NextFrame();
        StopAllRoutines();
        co_await NextFrame();
        ++touched; // never reached
    }
    void DescribeOperations(OperationTable& t) override {
        t.Add("Ping", [this] { landed.push_back(Time::FrameCount()); });
    }
};

struct SequenceFixture : ::testing::Test {
    Engine engine;
    Waiter& w = engine.GetScene().CreateObject("w").AddComponent<Waiter>();
    void Frames(int n) { engine.RunFrames(n); }
};
} // namespace

// Frame n (1-based) starts at n-1 sixtieths of a second; frame 1 has no elapsed time. Sequences
// below start between frames 1 and 2, when the clock already reads 1/60 s.
struct WaitCase {
    const char* name;
    float timeScale;
    std::function<void(Waiter&)> start;
    std::vector<uint64_t> expected;
};

class WaitLanding : public SequenceFixture, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitLanding, LandsOnTheExpectedFrame) {
    const auto& c = GetParam();
    engine.GetTime().setTimeScale(c.timeScale);
    engine.Frame(); // started after frame 1: scaled time 0, real time 1/60
    c.start(w);
    Frames(400);
    EXPECT_EQ(w.landed, c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Clock, WaitLanding,
    ::testing::Values(
        // Scaled second at scale 1: started at t=0 (after frame 1), due when t >= 1: frame 61.
        WaitCase{"scaled 1s", 1.0f, [](Waiter& w) { w.StartRoutine(w.WaitScaled(1.0f)); }, {61}},
        // At half speed a scaled second takes two real seconds.
        WaitCase{"scaled 1s at 0.5", 0.5f, [](Waiter& w) { w.StartRoutine(w.WaitScaled(1.0f)); }, {121}},
        // At scale 0 it never ends.
        WaitCase{"scaled at 0", 0.0f, [](Waiter& w) { w.StartRoutine(w.WaitScaled(0.1f)); }, {}},
        // Real-time waits ignore the time scale: 100 ms from 1/60 s ends at 7/60 s: frame 8.
        WaitCase{"real 100ms at 0", 0.0f, [](Waiter& w) { w.RunAsync(w.WaitReal(100)); }, {8}},
        WaitCase{"real 100ms at 0.5", 0.5f, [](Waiter& w) { w.RunAsync(w.WaitReal(100)); }, {8}},
        WaitCase{"next frame x3", 0.0f, [](Waiter& w) { w.StartRoutine(w.WaitFrames(3)); }, {4}},
        // Nested: two frames (frame 3), then 50 ms from t=2/60 ends at t>=0.0833: frame 6.
        WaitCase{"nested", 1.0f, [](Waiter& w) { w.RunAsync(w.Nested()); }, {3, 6, 1006}}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(SequenceFixture, DestroyedOwnerEndsTheSequenceWithoutTouchingIt) {
    engine.Frame();
    w.RunAsync(w.WaitReal(100));
    w.StartRoutine(w.WaitScaled(0.5f));
    EXPECT_EQ(engine.GetScheduler().RunningCount(), 2u);
    engine.GetScene().Destroy(w.Object());
    Frames(60); // under ASan, touching the freed component would be caught here
    EXPECT_EQ(engine.GetScheduler().RunningCount(), 0u);
}

TEST_F(SequenceFixture, DeactivationStopsTimedButNotAsyncSequences) {
    engine.Frame();
    w.StartRoutine(w.WaitScaled(0.1f));
    w.RunAsync(w.WaitReal(100));
    w.Object().SetActive(false);
    Frames(20);
    EXPECT_EQ(w.landed, (std::vector<uint64_t>{8}));
    EXPECT_THROW(w.StartRoutine(w.WaitScaled(1)), Failure);
}

TEST_F(SequenceFixture, FailureEndsTheSequenceAndIsLogged) {
    LogCapture log;
    engine.Frame();
    w.StartRoutine(w.Failing());
    Frames(3);
    EXPECT_EQ(engine.GetScheduler().RunningCount(), 0u);
    EXPECT_TRUE(log.HasErrorContaining("sequence broke"));
}

TEST_F(SequenceFixture, SequenceStoppingItselfEndsAtItsNextWait) {
    engine.Frame();
    w.StartRoutine(w.StopsItself());
    Frames(5);
    EXPECT_EQ(w.touched, 0);
    EXPECT_EQ(engine.GetScheduler().RunningCount(), 0u);
}

TEST_F(SequenceFixture, DelayedCallByNameOnScaledTime) {
    engine.Frame();
    w.Invoke("Ping", 0.5f);
    w.Invoke("Missing", 0.0f);
    LogCapture log;
    Frames(40);
    EXPECT_EQ(w.landed, (std::vector<uint64_t>{31}));
    EXPECT_TRUE(log.HasErrorContaining("no operation 'Missing'"));
    engine.GetTime().setTimeScale(0);
    w.Invoke("Ping", 0.1f);
    Frames(40);
    EXPECT_EQ(w.landed.size(), 1u);
}

TEST(FixedStep, FiftyStepsASecondScaledWithTime) {
    Engine engine;
    int steps = 0;
    engine.AddFixedHook([&](float dt) {
        ++steps;
        EXPECT_FLOAT_EQ(dt, 0.02f);
    });
    engine.RunFrames(61); // one second of scaled time
    EXPECT_EQ(steps, 50);
    engine.GetTime().setTimeScale(0.0f);
    engine.RunFrames(60);
    EXPECT_EQ(steps, 50);
}

// Frames and roots come from the sequences' pool and go back to it when a sequence ends, is
// stopped, or loses its owner mid-wait: started again and again, they reuse the same blocks.
TEST_F(SequenceFixture, FramesComeFromThePoolAndGoBackWhenASequenceEnds) {
    BlockPool& pool = Sequence::Frames();
    const BlockPool::Stats before = pool.Read();
    w.RunAsync(w.Nested());
    w.StartRoutine(w.WaitFrames(3));
    EXPECT_GE(pool.Read().blocksInUse, before.blocksInUse + 4) << "two roots, three frames";
    Frames(20);
    EXPECT_EQ(pool.Read().blocksInUse, before.blocksInUse);

    const uint64_t chunks = pool.Read().chunks;
    for (int i = 0; i < 200; ++i) {
        w.StartRoutine(w.StopsItself());
        w.RunAsync(w.WaitFrames(1));
        Frames(2);
    }
    Waiter& doomed = engine.GetScene().CreateObject("doomed").AddComponent<Waiter>();
    doomed.RunAsync(doomed.WaitReal(1000));
    engine.GetScene().Destroy(doomed.Object());
    Frames(2);
    EXPECT_EQ(pool.Read().blocksInUse, before.blocksInUse);
    EXPECT_EQ(pool.Read().chunks, chunks) << "the same blocks served every round";
}
