// The command line comes from outside: counts that would wrap round or mean nothing are refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppOptions.h"

namespace {

// Hands back the parser's own answer: a value is the exit code to stop with, empty means the
// options were accepted.
std::optional<int> Parse(std::vector<std::string> args, hoophop::AppOptions& o) {
    args.insert(args.begin(), "hoophop");
    std::vector<char*> argv;
    // The pointers are taken after the insert, which shifts the strings; args is this function's
    // own copy, so they stay valid through the call.
    for (auto& a : args) argv.push_back(a.data());
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    auto code = hoophop::AppOptions::Parse(static_cast<int>(argv.size()), argv.data(), o);
    ::testing::internal::GetCapturedStdout();
    ::testing::internal::GetCapturedStderr();
    return code;
}

} // namespace

TEST(AppOptions, NegativeCountsAreRefusedInsteadOfRunningForever) {
    for (std::vector<std::string> args :
         {std::vector<std::string>{"--frames", "-1"}, {"--autoplay", "-3"}, {"--frames", "x"}}) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        hoophop::AppOptions o;
        auto code = Parse(args, o);
        // Must be an ASSERT: the next line reads the value.
        ASSERT_TRUE(code.has_value());
        EXPECT_NE(*code, 0);
    }
    hoophop::AppOptions o;
    // Zero is accepted for autoplay, so the refusal starts below it.
    EXPECT_FALSE(Parse({"--frames", "600", "--autoplay", "0"}, o).has_value());
    EXPECT_EQ(o.frames, 600u);
    EXPECT_EQ(o.autoplay, 0);
}
