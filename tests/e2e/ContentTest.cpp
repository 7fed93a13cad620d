#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/support/RunGame.h"

using namespace hoophop::test;
namespace fs = std::filesystem;

namespace {
void Write(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }
std::string Read(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}
void Replace(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = Read(file);
    auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " not in " << file;
    text.replace(at, from.size(), to);
    Write(file, text);
}
} // namespace

TEST(Content, TheShippedDataIsClean) {
    auto run = RunGame("--validate");
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

struct BrokenCase {
    const char* name;
    std::function<void(const fs::path& data)> breakIt;
    const char* message;  // part of what the game must say
};

class BrokenContent : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenContent, IsReportedAndTheGameDoesNotStart) {
    auto dir = TempDir("broken");
    auto data = CopyData(dir);
    GetParam().breakIt(data);
    auto save = dir / "s.json";
    auto run = RunGame("--headless --frames 30 --data '" + data.string() + "' --save '" + save.string() + "' --events '" +
                       (dir / "e.jsonl").string() + "'");
    EXPECT_NE(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find(GetParam().message), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(save)) << "a broken start must not touch the save file";
    auto validate = RunGame("--validate --data '" + data.string() + "'");
    EXPECT_EQ(validate.exitCode, 1);
    EXPECT_NE(validate.output.find(GetParam().message), std::string::npos) << validate.output;
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BrokenContent,
    ::testing::Values(
        BrokenCase{"malformed_json", [](const fs::path& d) { Write(d / "config/gameplay.json", "{\"asset\": "); },
                   "config/gameplay.json"},
        BrokenCase{"unknown_component",
                   [](const fs::path& d) { Replace(d / "scene.json", "\"kind\": \"GAInit\"", "\"kind\": \"GAInitt\""); },
                   "GAInitt"},
        BrokenCase{"unknown_field",
                   [](const fs::path& d) { Replace(d / "config/gameplay.json", "\"_jumpYMax\"", "\"_jumpYMaxx\""); },
                   "_jumpYMaxx"},
        BrokenCase{"wrong_type",
                   [](const fs::path& d) { Replace(d / "config/gameplay.json", "\"_numHitsOnHeadToDie\": 2", "\"_numHitsOnHeadToDie\": \"two\""); },
                   "/fields/_numHitsOnHeadToDie"},
        BrokenCase{"dangling_reference",
                   [](const fs::path& d) { Replace(d / "templates/player.json", "channels/win", "channels/wn"); },
                   "channels/wn"},
        BrokenCase{"outside_the_data_root",
                   [](const fs::path& d) { Replace(d / "config/game.json", "\"config/weapons\"", "\"../secrets\""); },
                   "../secrets"},
        BrokenCase{"order_of_play_names_a_missing_level",
                   [](const fs::path& d) { Replace(d / "config/levels.json", "{\"_id\": \"canyon\"}", "{\"_id\": \"canyonn\"}"); },
                   "canyonn"}),
    [](const auto& info) { return std::string(info.param.name); });
