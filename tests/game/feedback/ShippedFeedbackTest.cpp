// The feedback bound in the shipped content: every button of the scene clicks.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

namespace {

// Reads the scene file directly, without starting the engine. Malformed JSON makes the parse
// throw, which fails the test.
TEST(ShippedFeedback, EveryButtonOfTheSceneClicks) {
    std::ifstream in(std::string(HOOPHOP_SOURCE_DIR) + "/data/scene.json");
    nlohmann::json scene = nlohmann::json::parse(in);
    std::vector<std::string> silent;
    int buttons = 0;
    // A std::function, because the lambda has to call itself for the children. The path grows with
    // each level, so a failure names the whole way down to the silent button.
    std::function<void(const nlohmann::json&, const std::string&)> walk = [&](const nlohmann::json& o,
                                                                              const std::string& path) {
        std::string here = path + "/" + o.value("name", "?");
        for (const auto& c : o.value("components", nlohmann::json::array())) {
            if (c.value("kind", "") != "Button") continue;
            ++buttons;
            bool clicks = false;
            // One matching entry is enough, whatever else the button does. The arguments must be
            // exactly the one-element array holding "click".
            for (const auto& b : c["fields"].value("onClick", nlohmann::json::array()))
                clicks = clicks || (b.value("operation", "") == "PlayAudio" &&
                                    b.value("args", nlohmann::json()) == nlohmann::json{"click"});
            if (!clicks) silent.push_back(here);
        }
        for (const auto& ch : o.value("children", nlohmann::json::array())) walk(ch, here);
    };
    for (const auto& root : scene["scene"]) walk(root, "");
    // Guards against a pass on nothing: if the walk found no buttons, the list of silent ones
    // would be empty too.
    EXPECT_GT(buttons, 5);
    EXPECT_TRUE(silent.empty()) << ::testing::PrintToString(silent);
}

} // namespace
