// The real game's menus, reward offer and pause, driven from outside: the bot plays level 1 and an
// input script does what a player would do around it (open the settings, lose the window, tap
// the claim again).
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/RunGame.h"

using namespace hoophop::test;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Screen points of the shipped layout at the default 540 x 960 window (pixels from the bottom-left).
constexpr const char* SETTINGS_BUTTON = R"("x": 60, "y": 910)";
// These are bare pairs of JSON members without braces, since Tap pastes them into the middle of
// the object it writes.
constexpr const char* WIDGET_BUTTON = R"("x": 154, "y": 910)";
constexpr const char* WIDGET_VIBRATION = R"("x": 154, "y": 780)";
constexpr const char* PRIVACY_BUTTON = R"("x": 270, "y": 310)";
constexpr const char* CLAIM_BUTTON = R"("x": 270, "y": 330)";
constexpr const char* OVERLAY = R"("x": 270, "y": 100)";

// One temporary folder and one growing script shared by several runs. The script is never cleared,
// so each Play repeats the events of the runs before it plus those added since, and each run needs
// its own name to keep its save and event log apart. The folder goes with the object, so results
// have to be read while it lives.
struct Level1 {
    fs::path dir = TempDir("menus");
    std::vector<std::string> script;
    ~Level1() { fs::remove_all(dir); }

    // Writes a press and its release one frame later: Tap(80, at) gives pointer_down at 80 and
    // pointer_up at 81. Each tap is therefore two entries in the script, which the privacy test
    // counts on when it picks entries by index.
    void Tap(uint64_t frame, const char* at) {
        script.push_back("{\"frame\": " + std::to_string(frame) + ", \"type\": \"pointer_down\", " + at + "}");
        script.push_back("{\"frame\": " + std::to_string(frame + 1) + ", \"type\": \"pointer_up\", " + at + "}");
    }
    void Event(uint64_t frame, const char* type) {
        script.push_back("{\"frame\": " + std::to_string(frame) + ", \"type\": \"" + type + "\"}");
    }
    // The bot plays level 1 with the script alongside; `name` keeps runs apart.
    GameRun Play(const std::string& name, const std::string& extra = "") {
        fs::path input = dir / (name + ".jsonl");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the game is started to read it.
        std::ofstream(input) << [&] {
            std::string text;
            for (const auto& l : script) text += l + "\n";
            return text;
        }();
        return RunGameApart("--headless --autoplay 1 --save '" + Save(name).string() + "' --events '" +
                            Events(name).string() + "' --input '" + input.string() + "' " + extra);
    }
    fs::path Save(const std::string& name) const { return dir / (name + ".json"); }
    // The suffix keeps the log off the input script, which is already called name.jsonl in the
    // same folder.
    fs::path Events(const std::string& name) const { return dir / (name + ".jsonl.events"); }
    // A save without the key gives -1, which no test expects, so a balance that was never stored
    // cannot pass for a real one. A missing or empty save makes the parse throw.
    int Coins(const std::string& name) const { return json::parse(std::ifstream(Save(name))).value("COINS", -1); }
    std::vector<json> EventLines(const std::string& name) const {
        std::vector<json> lines;
        std::ifstream in(Events(name));
        for (std::string l; std::getline(in, l);) lines.push_back(json::parse(l));
        return lines;
    }
    int Count(const std::string& name, const std::function<bool(const json&)>& match) const {
        int n = 0;
        for (const auto& e : EventLines(name)) n += match(e) ? 1 : 0;
        return n;
    }
    // Takes the frame from the bot's own line on standard error; stoull stops at the first
    // character after the digits. Zero means the line was not there, so callers assert on it
    // before they build later frames from it.
    static uint64_t ClaimFrame(const GameRun& run) {
        const std::string mark = "autoplay: claimed the coins at frame ";
        auto at = run.errors.find(mark);
        return at == std::string::npos ? 0 : std::stoull(run.errors.substr(at + mark.size()));
    }
};

// Depth first, a node before what it holds, through the values of objects as well as arrays. The
// result points into `node`, so the parsed scene has to outlive it; null means no such name.
const json* FindNamed(const json& node, const std::string& name) {
    if (node.is_object() && node.value("name", "") == name) return &node;
    if (node.is_object() || node.is_array())
        for (const auto& child : node)
            if (const json* found = FindNamed(child, name)) return found;
    return nullptr;
}

// Looks at each entry's own flag only, not at whether a parent is active, and an entry without the
// flag is not counted.
int ActiveCoins(const json& node) {
    int n = 0;
    if (node.is_object() && node.value("name", "") == "CoinEntry" && node.value("active", false)) ++n;
    if (node.is_object() || node.is_array())
        for (const auto& child : node) n += ActiveCoins(child);
    return n;
}

TEST(Menus, InTheEditorTheRewardedVideoPaysItsCoinsAndOnADeviceItOnlyShowsLoading) {
    Level1 game;
    GameRun editor = game.Play("editor", "--editor");
    ASSERT_EQ(editor.exitCode, 0) << editor.output << editor.errors;
    EXPECT_EQ(game.Coins("editor"), 100) << "80 from the video and the claim's 20";
    EXPECT_NE(editor.errors.find("TestingPopup with function RewardButton.PayReward"), std::string::npos)
        << editor.errors;

    fs::path dump = game.dir / "device-scene.json";
    GameRun device = game.Play("device", "--dump-scene '" + dump.string() + "'");
    ASSERT_EQ(device.exitCode, 0) << device.output << device.errors;
    EXPECT_EQ(game.Coins("device"), 20);
    EXPECT_EQ(device.errors.find("TestingPopup"), std::string::npos);
    json scene = json::parse(std::ifstream(dump));
    const json* button = FindNamed(scene, "RewardButton");
    ASSERT_NE(button, nullptr);
    // Here and in the next check the default is the opposite of what is expected, so an icon
    // dumped without its flag fails the test.
    EXPECT_TRUE(FindNamed(*button, "LoadingIcon")->value("active", false));
    EXPECT_FALSE(FindNamed(*button, "WatchIcon")->value("active", true));
}

TEST(Menus, VibrationSwitchedOffInTheInGameSettingsSilencesTheWin) {
    Level1 game;
    GameRun plain = game.Play("plain");
    ASSERT_EQ(plain.exitCode, 0) << plain.output << plain.errors;
    // Both lookups have defaults, so event lines of other kinds, without these keys, simply do not
    // match.
    auto success = [](const json& e) { return e.value("sdk", "") == "haptics" && e.value("kind", "") == "success"; };
    // The baseline: without one success line here, the zero in the quiet run would prove nothing.
    EXPECT_EQ(game.Count("plain", success), 1);

    // During play (the bot starts at once): fold the panel out, switch vibration off.
    game.Tap(80, WIDGET_BUTTON);
    // This point lies on the unfolded panel, so the tap has to come after the one that opens it,
    // here 30 frames later.
    game.Tap(110, WIDGET_VIBRATION);
    GameRun quiet = game.Play("quiet");
    ASSERT_EQ(quiet.exitCode, 0) << quiet.output << quiet.errors;
    EXPECT_EQ(game.Count("quiet", success), 0) << "no haptics line for the win";
    // The full claim shows that the level was still won and paid, so the missing haptics line is
    // not due to a missing win.
    EXPECT_EQ(game.Coins("quiet"), 20);
}

// The privacy button shows the game's own statement, in the game; no address is asked for, and
// the page beside the game is asked for by name only (a desktop game has none, so the popup).
TEST(Menus, TheSettingsPopupsPrivacyButtonShowsTheStatementAndOpensNothing) {
    Level1 game;
    game.Tap(5, SETTINGS_BUTTON);
    game.Tap(30, PRIVACY_BUTTON);
    fs::path input = game.dir / "privacy.jsonl";
    // The script is written by hand because Play would add the bot, and this run has to stay on
    // the menu. Two taps make the four entries.
    std::ofstream(input) << game.script[0] << "\n"
                         << game.script[1] << "\n"
                         << game.script[2] << "\n"
                         << game.script[3] << "\n";
    fs::path dump = game.dir / "privacy-scene.json";
    // The last scripted event is the release at frame 31, so 70 frames leave the popups time to
    // change over before the dump.
    GameRun run = RunGameApart("--headless --frames 70 --save '" + game.Save("privacy").string() + "' --events '" +
                               game.Events("privacy").string() + "' --input '" + input.string() +
                               "' --dump-scene '" + dump.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(game.Count("privacy", [](const json& e) { return e.contains("open_url"); }), 0);
    EXPECT_EQ(game.Count("privacy",
                         [](const json& e) {
                             // The default of true keeps a line that lacks "opened" from counting
                             // as a page that was refused.
                             return e.value("open_page", "") == "privacy.html" && e.value("opened", true) == false;
                         }),
              1);
    json scene = json::parse(ReadFile(dump));
    const json* popup = FindNamed(scene, "PrivacyPopup");
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->value("active", false));
    const json* settings = FindNamed(scene, "SettingsPopup");
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->value("active", true)) << "the settings popup gives way to it";
}

TEST(Menus, APauseDuringTheCoinFlightFreezesItAndLosesNothing) {
    Level1 game;
    // A run without any script finds the claim; the frames taken from it fit the later runs
    // because those add nothing before that point.
    uint64_t claim = Level1::ClaimFrame(game.Play("find"));
    ASSERT_GT(claim, 0u);
    uint64_t lost = claim + 33; // a few coins have landed, most are still flying
    game.Event(lost, "focus_lost");
    json dumps[2];
    int balances[2];
    for (int i = 0; i < 2; ++i) {
        std::string name = "paused" + std::to_string(i);
        fs::path dump = game.dir / (name + "-scene.json");
        // Both runs stop inside the same pause, 50 frames apart. With a claim at frame 1000, focus
        // goes at 1033 and the runs end at 1073 and 1123, so anything still moving would differ
        // between them.
        GameRun run =
            game.Play(name, "--frames " + std::to_string(lost + 40 + 50 * i) + " --dump-scene '" + dump.string() + "'");
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_NE(run.errors.find("GAME PAUSED"), std::string::npos);
        balances[i] = game.Coins(name);
        dumps[i] = json::parse(std::ifstream(dump));
    }
    // Strictly between 0 and 20 means the pause fell in the middle of the flight; at either end
    // the comparisons below would hold trivially.
    EXPECT_GT(balances[0], 0);
    EXPECT_LT(balances[0], 20);
    EXPECT_EQ(balances[1], balances[0]) << "the stored balance stands still while paused";
    // Each coin entry stands for one coin of the balance: with 5 stored, 15 must still be active.
    EXPECT_EQ(ActiveCoins(dumps[0]), 20 - balances[0]) << "every coin not yet landed is still in flight";
    EXPECT_EQ(ActiveCoins(dumps[1]), ActiveCoins(dumps[0]));

    game.Tap(lost + 20, OVERLAY); // without the screen back, a tap does not resume
    game.Event(lost + 60, "focus_gained");
    game.Tap(lost + 70, OVERLAY);
    // No frame limit this time, so the run goes on through the resume to its own end.
    GameRun resumed = game.Play("resumed");
    ASSERT_EQ(resumed.exitCode, 0) << resumed.output << resumed.errors;
    EXPECT_NE(resumed.errors.find("GAME RESUMED"), std::string::npos);
    EXPECT_EQ(game.Coins("resumed"), 20) << "every coin landed";
}

TEST(Menus, OneVictoryPaysTwentyCoinsHoweverOftenTheClaimIsTapped) {
    Level1 game;
    uint64_t claim = Level1::ClaimFrame(game.Play("find"));
    ASSERT_GT(claim, 0u);
    // Ten taps, from claim + 4 to claim + 112, each released before the next press. The first ones
    // fall while coins are still flying, the state the pause test stops in at claim + 33.
    for (uint64_t f = claim + 4; f < claim + 120; f += 12) game.Tap(f, CLAIM_BUTTON);
    GameRun run = game.Play("taps");
    ASSERT_EQ(run.exitCode, 0) << run.output << run.errors;
    EXPECT_EQ(game.Coins("taps"), 20);
}

} // namespace
