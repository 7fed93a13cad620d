// Games built one after the other in this one process: each starts from nothing the last one
// left, so a game played again plays as it did the first time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/GameApp.h"
#include "engine/loop/Engine.h"
#include "tests/support/RunGame.h"

namespace fs = std::filesystem;

namespace {

struct Played {
    int exitCode = -1;
    std::string events, save;
};

// One headless game in this process, on a save and an event log of its own.
Played PlayInProcess(const fs::path& dir, const std::string& name, std::vector<std::string> extra) {
    std::vector<std::string> args = {"hoophop",
                                     "--headless",
                                     "--quiet",
                                     "--data",
                                     HOOPHOP_SOURCE_DIR "/data",
                                     "--save",
                                     (dir / (name + ".save")).string(),
                                     "--events",
                                     (dir / (name + ".jsonl")).string()};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    hoophop::AppOptions options;
    if (auto refused = hoophop::AppOptions::Parse(static_cast<int>(argv.size()), argv.data(), options))
        return {*refused, "", ""};
    Played played;
    played.exitCode = hoophop::GameApp(std::move(options)).Run();
    played.events = hoophop::test::ReadFile(dir / (name + ".jsonl"));
    played.save = hoophop::test::ReadFile(dir / (name + ".save"));
    return played;
}

} // namespace

TEST(GameAppTest, AGameBuiltAfterAnotherInTheSameProcessPlaysAsTheFirstDid) {
    const fs::path dir = hoophop::test::TempDir("two-games");
    const std::vector<std::string> bot = {"--autoplay", "2"};
    const Played first = PlayInProcess(dir, "first", bot);
    ASSERT_EQ(first.exitCode, 0);
    ASSERT_FALSE(first.events.empty());
    ASSERT_FALSE(first.save.empty());
    EXPECT_EQ(engine::Engine::CurrentOrNull(), nullptr) << "the first game's engine is gone with it";

    // A game between them on another screen that starts a level and ends paused: the game's
    // input suspended, the pointer where it tapped, the screen's size and the services of a
    // paused game must not reach the next one.
    const fs::path script = dir / "pause.jsonl";
    std::ofstream(script) << R"({"frame": 30, "type": "pointer_down", "x": 450, "y": 300}
{"frame": 31, "type": "pointer_up", "x": 450, "y": 300}
{"frame": 120, "type": "key_down", "key": "escape"}
{"frame": 121, "type": "key_up", "key": "escape"}
)";
    const Played between =
        PlayInProcess(dir, "between", {"--size", "900x600", "--input", script.string(), "--frames", "150"});
    ASSERT_EQ(between.exitCode, 0);

    const Played again = PlayInProcess(dir, "again", bot);
    ASSERT_EQ(again.exitCode, 0);
    EXPECT_EQ(again.events, first.events);
    EXPECT_EQ(again.save, first.save);
}
