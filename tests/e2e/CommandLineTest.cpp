// The command line as a script or a person meets it: what it prints, and the exit code.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>

#include "tests/support/RunGame.h"

using namespace hoophop::test;

namespace {

// The exit status of a shell command, its output thrown away.
int Shell(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

} // namespace

TEST(CommandLine, VersionNamesTheVersionAndACommitOfThisTree) {
    auto run = RunGameApart("--version");
    ASSERT_EQ(run.exitCode, 0) << run.output << run.errors;
    std::smatch m;
    ASSERT_TRUE(std::regex_match(run.output, m,
                                 std::regex(R"(hoophop \d+\.\d+\.\d+ \(commit ([0-9a-f]{12}|unknown)(-modified)?\)\n)")))
        << run.output;
    EXPECT_EQ(run.errors, "");
    // The commit is one that this tree's history holds (the build read it, it was not made up).
    const std::string git = std::string("git -C '") + HOOPHOP_SOURCE_DIR + "' ";
    if (m[1] != "unknown" && Shell(git + "rev-parse HEAD") == 0) {
        EXPECT_EQ(Shell(git + "cat-file -e " + m[1].str() + "^{commit}"), 0) << m[1];
    }
}

TEST(CommandLine, QuietSilencesTheLevelReportsProgressButNotItsLines) {
    auto loud = RunGameApart("--level-report --level 1");
    auto quiet = RunGameApart("--level-report --level 1 --quiet");
    ASSERT_EQ(loud.exitCode, 0) << loud.output << loud.errors;
    ASSERT_EQ(quiet.exitCode, 0) << quiet.output << quiet.errors;
    EXPECT_NE(loud.errors.find("[1/1] playing level 1"), std::string::npos) << loud.errors;
    EXPECT_EQ(quiet.errors, "");
    EXPECT_EQ(quiet.output, loud.output) << "the report's own lines stay";
}
