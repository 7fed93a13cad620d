// Callbacks authored on channel assets and the feedback hooks: called with the run-time
// listeners, skipped once their target is gone, and checked with file and field.
#include <gtest/gtest.h>

#include <fstream>
#include <utility>

#include "engine/content/ContentValidator.h"
#include "engine/core/SceneObject.h"
#include "game/GameSeam.h"
#include "game/feedback/SoundManager.h"
#include "game/foundation/channels/VoidEventSO.h"
#include "game/foundation/constants/Layers.h"
#include "tests/support/GameFixture.h"

namespace hoophop {
namespace {

// A service that records what it was asked.
class Recorder : public engine::Component {
    HH_COMPONENT(Recorder)
public:
    std::vector<std::string>* calls = nullptr;
    void DescribeOperations(engine::OperationTable& t) override {
        using K = engine::OperationTable::ArgKind;
        t.AddMany("Note", {K::String, K::Int, K::Float, K::Bool}, [this](const engine::OperationArgs& a) {
            calls->push_back(a.String(0) + " " + std::to_string(a.Int(1)) + " " + std::to_string(a.Float(2)) +
                             (a.Bool(3) ? " yes" : " no"));
        });
        // Notes its arguments around a raise of another channel (once), read again after it.
        t.AddMany("Around", {K::String, K::Int}, [this](const engine::OperationArgs& a) {
            calls->push_back(a.String(0) + " before");
            if (VoidEventSO* r = std::exchange(raise, nullptr)) r->Invoke();
            calls->push_back(a.String(0) + " " + std::to_string(a.Int(1)) + " after");
        });
    }
    VoidEventSO* raise = nullptr;
};

class AuthoredCallTest : public test::GameFixture {
protected:
    AuthoredCallTest() {
        recorder.calls = &calls;
        AuthoredCall c;
        c.target = "Recorder";
        c.operation = "Note";
        c.args.values = {std::string("authored"), 3.0f, 0.5f, true};
        channel.callbacks.push_back(c);
        channel.AddListener(engine::Callback<>::Free([this] { calls.push_back("run-time"); }));
    }
    std::vector<std::string> calls;
    Recorder& recorder = engine.GetScene().CreateObject("Services").AddComponent<Recorder>();
    VoidEventSO channel;
};

TEST_F(AuthoredCallTest, AuthoredCallbacksAreCalledWithTheRunTimeOnesWithAllTheirArguments) {
    channel.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"authored 3 0.500000 yes", "run-time"}));
}

TEST_F(AuthoredCallTest, ACallbackWhoseTargetIsGoneIsSkippedAndTheRestStillRun) {
    engine.GetScene().Destroy(recorder.Object());
    Frames(1);
    channel.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"run-time"}));
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(AuthoredCallTest, AFailingCallbackIsLoggedAndTheRunTimeOnesStillHearTheChannel) {
    channel.callbacks[0].args.values[1] = 2.5f; // not a whole number for the int
    channel.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"run-time"}));
    EXPECT_TRUE(log.HasErrorContaining("argument 2 must be int"));
}

// A call that raises another channel: the inner list runs with its own arguments and the outer
// list and its arguments come out of it as they went in.
TEST_F(AuthoredCallTest, ACallRaisingAnotherChannelLeavesTheOuterCallsAndArgumentsIntact) {
    VoidEventSO inner;
    AuthoredCall around;
    around.target = "Recorder";
    around.operation = "Around";
    around.args.values = {std::string("inner"), 2.0f};
    inner.callbacks.push_back(around);
    around.args.values = {std::string("outer"), 1.0f};
    channel.callbacks.insert(channel.callbacks.begin(), around);
    for (int round = 0; round < 2; ++round) { // the second time through the kept lists
        calls.clear();
        recorder.raise = &inner;
        channel.Invoke();
        EXPECT_EQ(calls, (std::vector<std::string>{"outer before", "inner before", "inner 2 after", "outer 1 after",
                                                   "authored 3 0.500000 yes", "run-time"}))
            << "round " << round;
    }
    EXPECT_TRUE(log.Errors().empty());
}

// --validate's view: the problems of authored calls name the file and the field.
TEST(AuthoredCallContent, ProblemsNameTheFileAndTheField) {
    auto dir = std::filesystem::temp_directory_path() / ("hh-calls-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "data/channels");
    auto write = [&](const std::string& name, const std::string& callbacks) {
        std::ofstream(dir / "data/channels" / (name + ".json"))
            << R"({"asset": "VoidEventSO", "fields": {"callbacks": )" << callbacks << "}}";
    };
    write("good", R"([{"target": "SoundManager", "operation": "PlayAudioWithPitch", "args": ["swish", 1, 0.05, 2, 0.5]},
                      {"target": "SoundManager", "operation": "PlayAudio", "args": ["win"]}])");
    write("op", R"([{"target": "SoundManager", "operation": "PlayAudioWithPich", "args": ["swish"]}])");
    write("kind", R"([{"target": "SoundManagr", "operation": "PlayAudio", "args": ["swish"]}])");
    write("count", R"([{"target": "TimeManager", "operation": "SmallStop", "args": [0.1]}])");
    write("type", R"([{"target": "SoundManager", "operation": "PlayAudioWithPitch", "args": [1, 1, 0.05, 2, 0.5]}])");
    std::vector<std::string> texts;
    for (const auto& e : engine::ContentValidator::Validate(dir / "data", GameTypeRegistry(), LayerByName))
        texts.push_back(e.Text());
    std::filesystem::remove_all(dir);
    const std::string channels = (dir / "data/channels/").string(); // the folder as given
    std::vector<std::string> want{
        channels + "count.json: /fields/callbacks/0/args: SmallStop(float, float) takes 2 argument(s), 1 given",
        channels + "kind.json: /fields/callbacks/0/target: no component kind 'SoundManagr'",
        channels +
            "op.json: /fields/callbacks/0/operation: SoundManager has no operation 'PlayAudioWithPich' (did you "
            "mean 'PlayAudioWithPitch'?)",
        channels +
            "type.json: /fields/callbacks/0/args: PlayAudioWithPitch(string, float, float, float, float): "
            "argument 1 must be string",
    };
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, want);
}

} // namespace
} // namespace hoophop
