// The command line comes from outside: counts that would wrap round or mean nothing are refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppOptions.h"

namespace {

// Runs the real parser on a list of arguments and hands back its exit code, where no value means
// that the run may go on. The arguments are taken by value because the parser gets pointers into
// these strings, which must live until it returns.
std::optional<int> Parse(std::vector<std::string> args, hoophop::AppOptions& o, std::string* errors = nullptr) {
    // Stands in for the program name in argv[0]. It is inserted before the pointers are collected,
    // since an insertion can move the strings and leave earlier pointers dangling.
    args.insert(args.begin(), "hoophop");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    auto code = hoophop::AppOptions::Parse(static_cast<int>(argv.size()), argv.data(), o);
    ::testing::internal::GetCapturedStdout();
    // Both captures are ended on each call, as the test library allows only one open capture per
    // stream. Standard output is dropped; standard error goes to the caller if it asked for it.
    std::string err = ::testing::internal::GetCapturedStderr();
    if (errors) *errors = err;
    return code;
}

} // namespace

// Counts are whole numbers from 1: a "-1" that wraps round, a 0 that means a run without end
// and a fraction are refused with one line that says what is wanted, and exit 64.
struct BadCount {
    // The arguments without the program name, which Parse adds.
    std::vector<std::string> args;
    const char* says; // the whole first line on standard error
};

// Covers values just outside a range, text that is not a plain whole number, such as "1e3" or "
// 5", a number too long for the integer types, and options that do not go together.
TEST(AppOptions, ABadCountIsOneLineThatSaysWhatIsWanted) {
    for (const BadCount& c : std::vector<BadCount>{
             {{"--frames", "-1"}, "--frames must be a whole number from 1 to 1000000000, not '-1'"},
             {{"--frames", "abc"}, "--frames must be a whole number from 1 to 1000000000, not 'abc'"},
             {{"--frames", "0"}, "--frames must be a whole number from 1 to 1000000000, not '0'"},
             {{"--frames", "1000000001"}, "--frames must be a whole number from 1 to 1000000000, not '1000000001'"},
             {{"--frames", "99999999999999999999999"},
              "--frames must be a whole number from 1 to 1000000000, not '99999999999999999999999'"},
             {{"--frames", "1e3"}, "--frames must be a whole number from 1 to 1000000000, not '1e3'"},
             {{"--frames", " 5"}, "--frames must be a whole number from 1 to 1000000000, not ' 5'"},
             {{"--autoplay", "0"}, "--autoplay must be a whole number from 1 to 1000000, not '0'"},
             {{"--autoplay", "2.5"}, "--autoplay must be a whole number from 1 to 1000000, not '2.5'"},
             {{"--level-report", "--level", "0"}, "--level must be a whole number from 1 to 1000000, not '0'"},
             {{"--platform", "2"}, "--platform needs --level"},
             {{"--level", "1", "--platform", "0"}, "--platform must be a whole number from 1 to 1000000, not '0'"},
             {{"--level-report", "--level", "1", "--platform", "1"}, "--platform is not for --level-report"},
             {{"--watch", "--headless"}, "--watch needs a window: not with --headless"},
             {{"--watch", "--validate"},
              "--watch is for play in a window: not with --validate, --describe-kinds, --level-report or "
              "--screenshot-set"},
         }) {
        std::string joined;
        for (auto& a : c.args) joined += a + " ";
        // Puts the arguments of the current row into each failure message, since all rows share
        // the same checks.
        SCOPED_TRACE(joined);
        hoophop::AppOptions o;
        std::string err;
        auto code = Parse(c.args, o, &err);
        // A missing code ends the whole test here, because the next line reads the value.
        ASSERT_TRUE(code.has_value());
        EXPECT_EQ(*code, 64);
        // Only the first line must match exactly; if there is no line break, substr takes the
        // whole text.
        EXPECT_EQ(err.substr(0, err.find('\n')), c.says);
        // Keeps the whole error output short, including whatever follows the first line.
        EXPECT_LT(err.size(), 200u) << err;
    }
}

// Both limits belong to the range: 1 and 1000000000 for frames, 1 and 1000000 for autoplay. The
// rows above refuse 0 and 1000000001 for frames, so the two tests together pin the edges.
TEST(AppOptions, CountsAtTheEndsOfTheirRangesAreTaken) {
    hoophop::AppOptions low, high;
    EXPECT_FALSE(Parse({"--frames", "1", "--autoplay", "1", "--level-report", "--level", "1"}, low).has_value());
    EXPECT_EQ(low.frames, 1u);
    EXPECT_EQ(low.autoplay, 1);
    EXPECT_EQ(low.level, 1);
    EXPECT_FALSE(Parse({"--frames", "1000000000", "--autoplay", "1000000"}, high).has_value());
    EXPECT_EQ(high.frames, 1000000000u);
    EXPECT_EQ(high.autoplay, 1000000);
    hoophop::AppOptions none;
    EXPECT_FALSE(Parse({}, none).has_value());
    // An absent frame count stays empty, apart from any number, while autoplay uses 0 for "not
    // asked", a value the command line itself refuses.
    EXPECT_FALSE(none.frames.has_value());
    EXPECT_EQ(none.autoplay, 0) << "no bot unless asked";
}

TEST(AppOptions, RenderScaleIsAutoOrAFractionOfTheWindow) {
    hoophop::AppOptions fixed, automatic, none;
    EXPECT_FALSE(Parse({"--render-scale", "0.5"}, fixed).has_value());
    ASSERT_TRUE(fixed.renderScale.has_value());
    // Exact comparison works because 0.5 has an exact binary form.
    EXPECT_EQ(fixed.renderScale->Scale(), 0.5f);
    EXPECT_FALSE(Parse({"--render-scale", "auto"}, automatic).has_value());
    ASSERT_TRUE(automatic.renderScale.has_value());
    EXPECT_TRUE(automatic.renderScale->IsAutomatic());
    EXPECT_FALSE(Parse({}, none).has_value());
    EXPECT_FALSE(none.renderScale.has_value()) << "the platform's default stays in force";
    // Zero, a scale above 1, a negative one and a word other than "auto" must each stop the run;
    // any code but 0 will do.
    for (const char* bad : {"0", "1.5", "-1", "fast"}) {
        hoophop::AppOptions o;
        auto code = Parse({"--render-scale", bad}, o);
        ASSERT_TRUE(code.has_value()) << bad;
        EXPECT_NE(*code, 0) << bad;
    }
}
