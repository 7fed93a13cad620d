// The command line comes from outside: counts that would wrap round or mean nothing are refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppOptions.h"

namespace {

std::optional<int> Parse(std::vector<std::string> args, hoophop::AppOptions& o) {
    args.insert(args.begin(), "hoophop");
    std::vector<char*> argv;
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
        ASSERT_TRUE(code.has_value());
        EXPECT_NE(*code, 0);
    }
    hoophop::AppOptions o;
    EXPECT_FALSE(Parse({"--frames", "600", "--autoplay", "0"}, o).has_value());
    EXPECT_EQ(o.frames, 600u);
    EXPECT_EQ(o.autoplay, 0);
}

TEST(AppOptions, RenderScaleIsAutoOrAFractionOfTheWindow) {
    hoophop::AppOptions fixed, automatic, none;
    EXPECT_FALSE(Parse({"--render-scale", "0.5"}, fixed).has_value());
    ASSERT_TRUE(fixed.renderScale.has_value());
    EXPECT_EQ(fixed.renderScale->Scale(), 0.5f);
    EXPECT_FALSE(Parse({"--render-scale", "auto"}, automatic).has_value());
    ASSERT_TRUE(automatic.renderScale.has_value());
    EXPECT_TRUE(automatic.renderScale->IsAutomatic());
    EXPECT_FALSE(Parse({}, none).has_value());
    EXPECT_FALSE(none.renderScale.has_value()) << "the platform's default stays in force";
    for (const char* bad : {"0", "1.5", "-1", "fast"}) {
        hoophop::AppOptions o;
        auto code = Parse({"--render-scale", bad}, o);
        ASSERT_TRUE(code.has_value()) << bad;
        EXPECT_NE(*code, 0) << bad;
    }
}
