/*
 * Runs the game as a separate program and checks what a caller sees from outside: the exit code
 * and the text written. Two tables drive two parameterised tests. The first gives each run a
 * command line and, where needed, an environment, then looks for one exit code and one fragment of
 * text. The second prepares a save and perhaps an input script, lets the bot play one level, and
 * compares the error lines printed with the total the bot reports. Each case works in a temporary
 * folder named after it and removes that folder at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/RunGame.h"

namespace fs = std::filesystem;
using namespace hoophop::test;

namespace {

// The name serves twice, as part of the folder name and as the test's suffix, so it must be unique
// in the table and hold only characters GoogleTest accepts in a test name.
struct ExitCase {
    const char* name;
    // Passed to the run beside the arguments, as in SDL_VIDEODRIVER=no-such-driver, which makes
    // opening a window fail.
    std::string environment;
    std::string arguments; // "{dir}" is a fresh folder of the case's own
    int exitCode;
    const char* says; // a fragment of what the run writes
};

class ExitCodes : public ::testing::TestWithParam<ExitCase> {};

TEST_P(ExitCodes, EachOutcomeHasItsCodeAndSaysWhy) {
    const ExitCase& c = GetParam();
    const fs::path dir = TempDir(std::string("exit-") + c.name);
    std::string arguments = c.arguments;
    // Replaces one placeholder a pass until none is left, so a case may name the folder twice, as
    // --save and --screenshot do together. The 5 is the length of "{dir}". The search restarts
    // from the beginning, so the folder's path must not contain the placeholder itself or the loop
    // would not end.
    for (size_t at; (at = arguments.find("{dir}")) != std::string::npos;) arguments.replace(at, 5, dir.string());
    auto run = RunGameApart(arguments, c.environment);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.output << run.errors;
    // Both streams are joined because a case does not say which one carries its text.
    EXPECT_NE((run.output + run.errors).find(c.says), std::string::npos) << run.output << run.errors;
    fs::remove_all(dir);
}

// A fragment stops before text that varies: "--level 1000000: the order of play has " leaves out
// the number of levels, and "' is a directory" leaves out the temporary path.
INSTANTIATE_TEST_SUITE_P(Run, ExitCodes,
                         ::testing::Values(ExitCase{"HelpListsTheCodes", "", "--help", 0, "64  an unknown option"},
                                           ExitCase{"UnknownOption", "", "--no-such-option", 64, "--no-such-option"},
                                           ExitCase{"BadValue", "", "--size 10x10", 64, "WIDTHxHEIGHT"},
                                           ExitCase{"SceneDumpCannotBeWritten", "",
                                                    "--headless --frames 5 --dump-scene '{dir}/missing/scene.json'", 1,
                                                    "cannot write the scene dump"},
                                           ExitCase{"ScreenshotWithoutAWindow", "",
                                                    "--headless --frames 5 --screenshot '{dir}/shot.png'", 2,
                                                    "--screenshot needs a window"},
                                           ExitCase{"NoWindowOpensForTheScreenshot", "SDL_VIDEODRIVER=no-such-driver",
                                                    "--frames 5 --save '{dir}/s.json' --screenshot '{dir}/shot.png'", 2,
                                                    "cannot open a window, and --screenshot needs one"},
                                           // /proc/version is a file on every Linux: no folder can be made there.
                                           ExitCase{"SaveFolderIsAFile", "",
                                                    "--headless --autoplay 1 --save /proc/version/prefs.json", 2,
                                                    "is inside '/proc/version', which is not a folder"},
                                           ExitCase{"InputIsADevice", "", "--headless --frames 5 --input /dev/zero", 2,
                                                    "--input '/dev/zero' is a device; a regular file is needed"},
                                           ExitCase{"InputIsAFolder", "", "--headless --frames 5 --input '{dir}'", 2,
                                                    "' is a directory; a regular file is needed"},
                                           ExitCase{"EventsIsAFolder", "", "--headless --frames 5 --events '{dir}'", 2,
                                                    "--events '"},
                                           ExitCase{"ZeroLevelsOfAutoplay", "", "--headless --autoplay 0", 64,
                                                    "--autoplay must be a whole number from 1 to 1000000, not '0'"},
                                           ExitCase{"LevelPastTheOrderOfPlay", "", "--headless --level 1000000", 64,
                                                    "--level 1000000: the order of play has "},
                                           ExitCase{"PlatformPastTheLevel", "",
                                                    "--headless --level 1 --platform 1000000", 64,
                                                    "--platform 1000000: level 1 has "}),
                         [](const ::testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

} // namespace

namespace {

// Every error line of a run is counted, wherever it was met: under --quiet standard error holds
// only error lines, and the bot's last line counts exactly those.
struct CountedCase {
    const char* name;
    // Written to the file as it stands, so it may be invalid JSON on purpose, as "not json" is.
    const char* save;   // the save before the run
    const char* script; // an input script ("" for none)
    // A save set aside gives 5 and outranks the 4 of a skipped script line: the case with both
    // expects 5.
    int exitCode;
    size_t errorLines;
};

class ErrorCounting : public ::testing::TestWithParam<CountedCase> {};

TEST_P(ErrorCounting, TheBotCountsEveryLinePrinted) {
    const CountedCase& c = GetParam();
    const fs::path dir = TempDir(std::string("counted-") + c.name);
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the game reads it.
    std::ofstream(dir / "prefs.json") << c.save;
    std::string args = "--headless --quiet --autoplay 1 --save '" + (dir / "prefs.json").string() + "'";
    if (*c.script) {
        std::ofstream(dir / "script.jsonl") << c.script;
        args += " --input '" + (dir / "script.jsonl").string() + "'";
    }
    auto run = RunGameApart(args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.output << run.errors;
    // Counts line ends, so a last line without a newline would not be included.
    const size_t printed = static_cast<size_t>(std::count(run.errors.begin(), run.errors.end(), '\n'));
    EXPECT_EQ(printed, c.errorLines) << run.errors;
    // Uses the number counted above, not the table's, so the bot is held to what was really
    // printed. With one skipped script line the text must hold "won 1 of 1 levels, 1 error
    // line(s)": the level is still won despite the error.
    EXPECT_NE(run.output.find("autoplay: won 1 of 1 levels, " + std::to_string(printed) + " error line(s)"),
              std::string::npos)
        << run.output;
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Run, ErrorCounting,
    ::testing::Values(CountedCase{"CleanSave", R"({"Level": 0})", "", 0, 0},
                      // Moved aside at start-up, before the first frame: counted, and the code says so.
                      CountedCase{"SaveSetAside", "not json", "", 5, 1},
                      CountedCase{"LevelClamped", R"({"Level": -5})", "", 4, 1},
                      CountedCase{"ScriptLineSkipped", R"({"Level": 0})", "{\"frame\": \"soon\"}\n", 4, 1},
                      CountedCase{"SetAsideAndALineSkipped", "[1, 2]", "{\"frame\": \"soon\"}\n", 5, 2}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
