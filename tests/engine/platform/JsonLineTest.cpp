// A line written by JsonLine is the text nlohmann's dump prints for the same object, byte for
// byte, or says it is not plain (and the caller dumps it instead).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/platform/JsonLine.h"

using engine::JsonLine;
using nlohmann::json;

namespace {

std::string Dumped(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

struct TextCase {
    const char* name;
    std::string text;
    bool plain;
};

class JsonLineText : public ::testing::TestWithParam<TextCase> {};

TEST_P(JsonLineText, WritesWhatADumpPrintsOrSaysItCannot) {
    const TextCase& c = GetParam();
    JsonLine line(8); // smaller than the lines: growing is allowed, only slower
    std::string written(line.Begin().Text("a", c.text).Integer("b", -42).Boolean("c", false).End());
    EXPECT_EQ(line.Plain(), c.plain);
    if (c.plain) {
        EXPECT_EQ(written, Dumped({{"c", false}, {"a", c.text}, {"b", -42}}));
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, JsonLineText,
                         ::testing::Values(TextCase{"Empty", "", true}, TextCase{"Word", "whoosh", true},
                                           TextCase{"QuoteAndBackslash", "say \"hi\" \\ there", true},
                                           TextCase{"NamedControls", "a\bb\fc\nd\re\tf", true},
                                           TextCase{"OtherControls", std::string("\x01\x1f\0z", 4), true},
                                           TextCase{"Delete", "\x7f", true},
                                           TextCase{"Utf8", "caf\xc3\xa9", false},
                                           TextCase{"BadByte", "bad\xff", false}),
                         [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

TEST(JsonLine, NestedObjectsAndValuesOfAJsonComeOutInTheirKeysOrder) {
    const json params = {{"fb_level", 7}, {"big", 18446744073709551615ull}, {"on", true}, {"name", "x"},
                         {"inner", {{"z", 1}, {"a", "b"}}}, {"empty", json::object()}};
    JsonLine line;
    std::string written(line.Begin().Text("event", "e").Value("params", params).Text("sdk", "social").End());
    ASSERT_TRUE(line.Plain());
    EXPECT_EQ(written, Dumped({{"sdk", "social"}, {"event", "e"}, {"params", params}}));
    // The next line starts afresh, with no comma left over.
    EXPECT_EQ(line.Begin().Open("a").Close().End(), std::string_view(R"({"a":{}})"));
}

TEST(JsonLine, IndentedAsTheDumpIndentsAtEveryDepth) {
    const json params = {{"b", 2}, {"a", "x\ny"}, {"inner", {{"z", {{"deep", true}}}, {"none", json::object()}}}};
    for (int indent : {-1, 0, 2, 4}) {
        JsonLine line(8, indent);
        std::string written(line.Begin().Integer("COINS", 60).Value("params", params).Open("zz").Close().End());
        ASSERT_TRUE(line.Plain());
        EXPECT_EQ(written, json({{"COINS", 60}, {"params", params}, {"zz", json::object()}}).dump(indent))
            << "indent " << indent;
        // An empty object, and a line begun again after a nested one, start at the outer depth.
        EXPECT_EQ(line.Begin().End(), json::object().dump(indent)) << "indent " << indent;
        EXPECT_EQ(std::string(line.Begin().Integer("k", 1).End()), json({{"k", 1}}).dump(indent)) << "indent " << indent;
    }
}

TEST(JsonLine, ValuesItDoesNotWriteMakeTheLineNotPlain) {
    for (const json& value : {json(1.5), json::array({1}), json(nullptr)}) {
        JsonLine line;
        line.Begin().Value("v", value).End();
        EXPECT_FALSE(line.Plain()) << value.dump();
    }
}

} // namespace
