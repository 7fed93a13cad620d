#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include "tests/support/RunGame.h"

using namespace hoophop::test;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {
// Replaces a few values anywhere in a document with hostile ones: zeros, huge and negative
// numbers, empty or dangling references, emptied or doubled lists, flipped flags.
void Mutate(json& node, std::mt19937& random, double rate) {
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    auto hostile = [&](const json& v) -> json {
        int pick = static_cast<int>(random() % 4);
        if (v.is_boolean()) return !v.get<bool>();
        if (v.is_number()) return std::array<double, 4>{0.0, -1e30, 3.4e38, -5.0}[pick];
        if (v.is_string()) return std::array<const char*, 4>{"", "#", "#Nope", "templates/player"}[pick];
        if (v.is_array())
            return pick % 2 ? json::array() : json(!v.empty() ? json::array({v[0], v[0], v[0]}) : json::array());
        return v;
    };
    if (node.is_object()) {
        for (auto& [key, value] : node.items()) {
            if (chance(random) < rate) value = hostile(value);
            else Mutate(value, random, rate);
        }
    } else if (node.is_array()) {
        for (auto& value : node) {
            if (chance(random) < rate) value = hostile(value);
            else Mutate(value, random, rate);
        }
    }
}
} // namespace

// Broken or absurd content never crashes the game: it is refused before the first frame
// (exit 2) or it plays with the errors logged (exit 0 to 4 from the bot), never a signal.
TEST(ContentRobustness, HostileValuesNeverCrashTheGame) {
    std::vector<fs::path> files;
    fs::path source = fs::path(HOOPHOP_SOURCE_DIR) / "data";
    for (const auto& e : fs::recursive_directory_iterator(source))
        if (e.path().extension() == ".json") files.push_back(fs::relative(e.path(), source));
    std::sort(files.begin(), files.end());
    std::mt19937 random(20261223); // fixed: the same cases on every run
    for (int trial = 0; trial < 12; ++trial) {
        auto dir = TempDir("hostile");
        auto data = CopyData(dir);
        for (int f = 0; f < 2; ++f) {
            fs::path file = data / files[random() % files.size()];
            json doc = json::parse(std::ifstream(file));
            Mutate(doc, random, 0.06);
            std::ofstream(file) << doc.dump();
        }
        auto run = RunGame("--headless --autoplay 1 --frames 600 --data '" + data.string() + "' --save '" +
                           (dir / "s.json").string() + "' --events '" + (dir / "e.jsonl").string() + "'");
        EXPECT_GE(run.exitCode, 0) << "trial " << trial << ":\n" << run.output.substr(0, 2000);
        EXPECT_LE(run.exitCode, 4) << "trial " << trial << ":\n" << run.output.substr(0, 2000);
        fs::remove_all(dir);
    }
}
