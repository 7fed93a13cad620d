// A play run's add-ons, in the order they were installed: each steps every frame and a step that
// says Stop or Fail ends the run after that frame; at the end every add-on writes its outputs,
// even after one could not, then each is asked for its verdict until one says other than Ok, and
// after an output that failed none is asked.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/PlayMode.h"
#include "tests/support/RunGame.h"

namespace {

using hoophop::ExitCode;
using hoophop::StepResult;

// Writes what it is asked into a shared log, and says what it was told to.
struct ProbeAddOn : hoophop::PlayAddOn {
    ProbeAddOn(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
    void Install(hoophop::PlaySession&) override { log.push_back(name + " install"); }
    StepResult Step(engine::InputState&) override { return ++steps == endAt ? endWith : StepResult::Continue; }
    ExitCode WriteOutputs(hoophop::PlaySession&) override {
        log.push_back(name + " write");
        return written;
    }
    ExitCode Verdict(const hoophop::PlaySession&) override {
        log.push_back(name + " verdict");
        return verdict;
    }

    std::vector<std::string>& log;
    std::string name;
    int steps = 0;
    int endAt = 0; // the step that ends the run; 0: none does
    StepResult endWith = StepResult::Stop;
    ExitCode written = ExitCode::Ok;
    ExitCode verdict = ExitCode::Ok;
};

struct AddOnCase {
    const char* name;
    int firstEndsAt, secondEndsAt;
    StepResult endWith;
    ExitCode firstWrites, secondWrites, firstJudges, secondJudges;
    StepResult lastStep; // what the run's step says once it is over
    uint64_t frames;     // frames played
    ExitCode code;       // the run's exit code
    std::vector<std::string> log;
};

class PlayModeAddOns : public ::testing::TestWithParam<AddOnCase> {};

TEST_P(PlayModeAddOns, StepWriteAndJudgeInTheirOrder) {
    const AddOnCase& c = GetParam();
    const std::filesystem::path dir = hoophop::test::TempDir("play-mode");
    hoophop::AppOptions options;
    options.headless = true;
    options.quiet = true;
    options.frames = 50; // the frame limit, for the runs no add-on ends
    options.dataDir = HOOPHOP_SOURCE_DIR "/data";
    options.saveFile = (dir / "save.json").string();
    options.eventsFile = (dir / "events.jsonl").string();

    std::vector<std::string> log;
    auto first = std::make_unique<ProbeAddOn>(log, "first");
    auto second = std::make_unique<ProbeAddOn>(log, "second");
    first->endAt = c.firstEndsAt;
    second->endAt = c.secondEndsAt;
    first->endWith = second->endWith = c.endWith;
    first->written = c.firstWrites;
    second->written = c.secondWrites;
    first->verdict = c.firstJudges;
    second->verdict = c.secondJudges;
    hoophop::PlayMode play(options);
    play.Add(std::move(first));
    play.Add(std::move(second));

    ASSERT_EQ(play.Start(), StepResult::Continue);
    StepResult last = StepResult::Continue;
    for (int i = 0; i < 1000 && last == StepResult::Continue; ++i) last = play.Step();
    EXPECT_EQ(last, c.lastStep);
    EXPECT_EQ(play.Finish(), c.code);
    EXPECT_EQ(play.FramesPlayed(), c.frames);
    EXPECT_EQ(log, c.log);
    std::filesystem::remove_all(dir);
}

const std::vector<std::string> ALL = {"first install", "second install", "first write",
                                      "second write",  "first verdict",  "second verdict"};
const std::vector<std::string> NO_VERDICT = {"first install", "second install", "first write", "second write"};
const std::vector<std::string> FIRST_VERDICT = {"first install", "second install", "first write", "second write",
                                                "first verdict"};
constexpr ExitCode OK = ExitCode::Ok;

INSTANTIATE_TEST_SUITE_P(Cases, PlayModeAddOns,
                         ::testing::Values(AddOnCase{"NoneEndsTheRunTheFrameLimitDoes", 0, 0, StepResult::Stop, OK, OK,
                                                     OK, OK, StepResult::Stop, 50, OK, ALL},
                                           AddOnCase{"AStopEndsTheRunAfterItsFrame", 0, 7, StepResult::Stop, OK, OK, OK,
                                                     OK, StepResult::Stop, 7, OK, ALL},
                                           AddOnCase{"AFailEndsTheRunAfterItsFrameAndSaysSo", 12, 0, StepResult::Fail,
                                                     OK, OK, OK, OK, StepResult::Fail, 12, OK, ALL},
                                           AddOnCase{"AnOutputNotWrittenFailsTheRunTheOthersStillWritten", 0, 0,
                                                     StepResult::Stop, ExitCode::Failed, OK, OK, OK, StepResult::Stop,
                                                     50, ExitCode::Failed, NO_VERDICT},
                                           AddOnCase{"TheFirstVerdictOtherThanOkIsTheRunsOwn", 0, 0, StepResult::Stop,
                                                     OK, OK, ExitCode::BotLost, ExitCode::Failed, StepResult::Stop, 50,
                                                     ExitCode::BotLost, FIRST_VERDICT}),
                         [](const ::testing::TestParamInfo<AddOnCase>& info) { return std::string(info.param.name); });

} // namespace
