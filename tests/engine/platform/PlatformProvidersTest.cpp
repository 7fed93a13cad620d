/*
 * Runs the desktop providers for analytics, social, haptics and app services against a real event
 * log and checks the exact JSON lines that come out. A table pairs one provider call with the line
 * it must write; one test takes a fresh log per row, another sends the whole table through a file
 * log and a memory log side by side. Other tests cover the log alone: with a file, in memory, with
 * only an observer, and when writing fails. The last group checks which addresses are opened or
 * refused, with a recording xdg-open placed first on PATH to show what a browser would receive.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/platform/AppServices.h"
#include "engine/platform/EventLog.h"
#include "engine/platform/EventLogAnalytics.h"
#include "engine/platform/EventLogHaptics.h"
#include "engine/platform/EventLogSocial.h"
#include "engine/platform/Platform.h"

using namespace engine;
using hhtest::ReadBytes;
using hhtest::ScopedEnv;
using hhtest::TempDir;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Every desktop provider writing to one event log, as the app wires them.
struct Providers {
    explicit Providers(fs::path file = {}) : log(std::move(file)) {}
    // Declared before the providers because members are built in declaration order and each
    // provider below is constructed from this log.
    EventLog log;
    EventLogAnalytics analytics{log};
    EventLogSocial social{log};
    EventLogHaptics haptics{log};
    AppServices app{log};
};

// Splits on newlines and drops them, so a file ending in a line break gives no extra empty entry:
// "a\nb\n" gives two lines.
std::vector<std::string> FileLines(const fs::path& file) {
    std::vector<std::string> lines;
    std::istringstream in(ReadBytes(file));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

struct LineCase {
    const char* name;
    std::function<void(Providers&)> act;
    // Parsed before it is compared, so the order of the keys in the table does not matter.
    const char* line; // what the event log must hold, as JSON
};

// Each row must write exactly one line, and the order of the rows counts:
// FileAndMemoryLogsAgreeAndRunsAppend matches line i of the log with row i.
const LineCase LINE_CASES[] = {
    {"analytics init", [](Providers& p) { p.analytics.Initialize(); }, R"({"sdk":"analytics","event":"init"})"},
    {"level start", [](Providers& p) { p.analytics.ProgressionEvent(ProgressionStatus::Start, "0"); },
     R"({"sdk":"analytics","status":"start","progression":"0"})"},
    {"level complete", [](Providers& p) { p.analytics.ProgressionEvent(ProgressionStatus::Complete, "12"); },
     R"({"sdk":"analytics","status":"complete","progression":"12"})"},
    {"level fail", [](Providers& p) { p.analytics.ProgressionEvent(ProgressionStatus::Fail, "3"); },
     R"({"sdk":"analytics","status":"fail","progression":"3"})"},
    {"social init", [](Providers& p) { p.social.Init([] {}, [](bool) {}); },
     R"({"sdk":"social","event":"init","ok":true})"},
    {"activate app", [](Providers& p) { p.social.ActivateApp(); }, R"({"sdk":"social","event":"activate_app"})"},
    {"tracking on", [](Providers& p) { p.social.SetAdvertiserTrackingEnabled(true); },
     R"({"sdk":"social","event":"advertiser_tracking","enabled":true})"},
    {"tracking off", [](Providers& p) { p.social.SetAdvertiserTrackingEnabled(false); },
     R"({"sdk":"social","event":"advertiser_tracking","enabled":false})"},
    {"level achieved",
     [](Providers& p) {
         // With std::nullopt for the value, the expected line has no "value" key at all, rather
         // than a null or a zero.
         p.social.LogAppEvent("fb_mobile_level_achieved", std::nullopt, {{"fb_level", 0}});
     },
     R"({"sdk":"social","event":"fb_mobile_level_achieved","params":{"fb_level":0}})"},
    {"event with value",
     [](Providers& p) {
         // The line must say 0.1. Widening the float to a double and dumping that would print
         // 0.10000000149011612 instead.
         p.social.LogAppEvent("purchase", 0.1f, {{"item", "ball"}});
     },
     R"({"sdk":"social","event":"purchase","params":{"item":"ball"},"value":0.1})"},
    {"event without params", [](Providers& p) { p.social.LogAppEvent("tap", std::nullopt, nullptr); },
     R"({"sdk":"social","event":"tap","params":{}})"},
    {"haptic success", [](Providers& p) { p.haptics.Play(HapticKind::Success); },
     R"({"sdk":"haptics","kind":"success"})"},
    {"haptic failure", [](Providers& p) { p.haptics.Play(HapticKind::Failure); },
     R"({"sdk":"haptics","kind":"failure"})"},
    {"haptic light", [](Providers& p) { p.haptics.Play(HapticKind::LightImpact); },
     R"({"sdk":"haptics","kind":"light"})"},
    {"haptic medium", [](Providers& p) { p.haptics.Play(HapticKind::MediumImpact); },
     R"({"sdk":"haptics","kind":"medium"})"},
    {"haptic heavy", [](Providers& p) { p.haptics.Play(HapticKind::HeavyImpact); },
     R"({"sdk":"haptics","kind":"heavy"})"},
    {"open url", [](Providers& p) { p.app.OpenUrl("https://example.com/privacy?x=1"); },
     R"({"sdk":"app","open_url":"https://example.com/privacy?x=1"})"},
};

} // namespace

TEST(PlatformProviders, EachCallWritesExactlyItsLine) {
    for (const LineCase& c : LINE_CASES) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        Providers p(dir / "events.jsonl");
        LogCapture log;
        c.act(p);
        json expected = json::parse(c.line);
        EXPECT_EQ(p.log.LineCount(), 1u);
        // Comparing with a one-element vector checks the text and that nothing else is in the
        // file. The dump sorts keys, so the "haptic success" row is expected on disk as
        // {"kind":"success","sdk":"haptics"}.
        EXPECT_EQ(FileLines(dir / "events.jsonl"), std::vector<std::string>{expected.dump()});
        EXPECT_TRUE(log.Errors().empty());
    }
}

TEST(PlatformProviders, FileAndMemoryLogsAgreeAndRunsAppend) {
    TempDir dir;
    fs::path file = dir / "logs" / "today" / "events.jsonl";
    {
        // The second Providers gets no path, so its log keeps its lines in memory, where they can
        // be compared with what the first wrote to disk. The file's folders do not exist yet and
        // have to be made by the log.
        Providers first(file), memory;
        for (const LineCase& c : LINE_CASES) {
            c.act(first);
            c.act(memory);
        }
        std::vector<std::string> lines = FileLines(file);
        // An ASSERT, because the loop below indexes both containers with the same i and would run
        // past the shorter one.
        ASSERT_EQ(lines.size(), memory.log.Lines().size());
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(json::parse(lines[i]), memory.log.Lines()[i]) << i;
            EXPECT_EQ(json::parse(lines[i]), json::parse(LINE_CASES[i].line)) << LINE_CASES[i].name;
        }
    }
    // The first log is closed by now. Opening the same path again must append: the file then holds
    // the 17 table rows plus this one, while the new log's own count starts from zero.
    Providers second(file);
    second.haptics.Play(HapticKind::HeavyImpact);
    std::vector<std::string> lines = FileLines(file);
    ASSERT_EQ(lines.size(), std::size(LINE_CASES) + 1);
    EXPECT_EQ(lines.back(), R"({"kind":"heavy","sdk":"haptics"})");
    EXPECT_EQ(second.log.LineCount(), 1u) << "the count is this run's";
}

// A log with a file writes through and keeps nothing: memory used to grow by every line of the
// run, about 2 KB a level.
TEST(EventLog, ALogWithAFileKeepsNoLineInMemory) {
    TempDir dir;
    EventLog events(dir / "e.jsonl");
    for (int i = 0; i < 10000; ++i) events.Write({{"sdk", "analytics"}, {"status", "start"}, {"progression", i}});
    EXPECT_TRUE(events.Lines().empty());
    EXPECT_EQ(events.LineCount(), 10000u);
    // LineCount is a running count and not the size of a container, so it still reaches 10000 with
    // Lines() empty; the file confirms that no line was dropped.
    EXPECT_EQ(FileLines(dir / "e.jsonl").size(), 10000u);
}

// The page's log: every line reaches the observer as the file would have it, built or given as
// text, and none is kept, however long the page plays.
TEST(EventLog, AnObserverOnlyLogPassesEveryLineOnAndKeepsNone) {
    // Declared before the log because the observer holds a reference to it and has to stay valid
    // for as long as the log can call it.
    std::vector<std::string> heard;
    auto events = EventLog::ObserverOnly([&](const std::string& line) { heard.push_back(line); });
    EventLogHaptics haptics(*events);
    haptics.Play(HapticKind::HeavyImpact);
    events->WriteText(R"({"sdk":"app","open_url":"x"})");
    for (int i = 0; i < 1000; ++i) events->Write({{"sdk", "analytics"}, {"progression", i}});
    ASSERT_EQ(heard.size(), 1002u);
    EXPECT_EQ(heard[0], R"({"kind":"heavy","sdk":"haptics"})");
    // WriteText passes its text on untouched: "sdk" still comes before "open_url", where a parse
    // and a dump would have sorted them the other way round.
    EXPECT_EQ(heard[1], R"({"sdk":"app","open_url":"x"})");
    // Two lines come before the loop, so index 1001 is its last one, i = 999.
    EXPECT_EQ(heard[1001], R"({"progression":999,"sdk":"analytics"})");
    EXPECT_TRUE(events->Lines().empty());
    EXPECT_EQ(events->LineCount(), 1002u);
    EXPECT_TRUE(events->File().empty());
}

// The browser's providers keep the save in its folder and nothing else there: the events of a
// whole level never become a file that would be copied to the browser's storage with the save.
TEST(PlatformProviders, TheBrowsersEventsStayOutOfTheSaveFolder) {
    TempDir dir;
    const fs::path prefs = dir / "store" / "prefs.json";
    {
        // The scope puts the browser services behind Platform's static accessors for this block.
        // The folder is listed only after it ends, so a file written while the services shut down
        // would be noticed too.
        Platform::Scope scope(PlatformServices::Browser(prefs));
        Platform::Analytics().ProgressionEvent(ProgressionStatus::Start, "0");
        Platform::Haptics().Play(HapticKind::Success);
        Platform::Prefs().SetInt("Level", 1);
        Platform::Prefs().Flush();
        EXPECT_TRUE(Platform::Events().Lines().empty());
        // One analytics line and one haptics line; setting and flushing the preference adds no
        // event.
        EXPECT_EQ(Platform::Events().LineCount(), 2u);
    }
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(prefs.parent_path())) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"prefs.json"});
}

TEST(PlatformProviders, MemoryOnlyLogTouchesNoFile) {
    TempDir dir;
    fs::path before = fs::current_path();
    // Working inside an empty folder makes a log written to a relative path show up in the check
    // below.
    fs::current_path(dir.Path());
    {
        Providers p;
        p.haptics.Play(HapticKind::Success);
        p.analytics.Initialize();
        EXPECT_EQ(p.log.Lines().size(), 2u);
    }
    // An EXPECT and not an ASSERT, so the working directory, which the whole process shares, is
    // restored on the next line even when this check fails.
    EXPECT_TRUE(fs::is_empty(dir.Path()));
    fs::current_path(before);
}

TEST(EventLog, WriteFailureIsReportedOnceAndLaterLinesAreOnlyCounted) {
    struct Case {
        const char* name;
        fs::path file;
        const char* fragment;
    };
    TempDir dir;
    hhtest::WriteBytes(dir / "blocker", "x");
    // The cases fail at different points. /dev/full can be opened but refuses written data with
    // ENOSPC, while the second path has a regular file where its directory should be, so the log
    // cannot even be set up.
    const Case cases[] = {
        {"disk full", "/dev/full", "Event log '/dev/full': cannot write to it (No space left on device)"},
        {"parent is a file", dir / "blocker" / "events.jsonl", "cannot create its directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EventLog events(c.file);
        // Three writes into a log that cannot store them: one error line in total, all three still
        // counted, and none kept in memory as a replacement for the file.
        for (int i = 0; i < 3; ++i) events.Write({{"n", i}});
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find(c.fragment), std::string::npos) << log.Errors()[0];
        EXPECT_NE(log.Errors()[0].find("the events from here on are not recorded"), std::string::npos);
        EXPECT_EQ(events.LineCount(), 3u);
        EXPECT_TRUE(events.Lines().empty());
        EXPECT_TRUE(events.FileFailed());
    }
}

TEST(EventLog, TextThatIsNotUtf8StillMakesALine) {
    TempDir dir;
    EventLog events(dir / "e.jsonl");
    EventLogSocial social(events);
    // The byte 0xff cannot occur in UTF-8, and nlohmann's dump throws on such text by default. The
    // provider has to replace it with U+FFFD, whose UTF-8 bytes are EF BF BD, and still write the
    // line.
    EXPECT_NO_THROW(social.LogAppEvent("bad\xff", std::nullopt, json::object()));
    std::vector<std::string> lines = FileLines(dir / "e.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(json::parse(lines[0])["event"], "bad\xEF\xBF\xBD");
}

TEST(SocialSdk, InitCallsTheCompletionAndBecomesReady) {
    for (bool failInit : {false, true}) {
        SCOPED_TRACE(failInit ? "failing init" : "working init");
        EventLog events;
        EventLogSocial social(events, failInit);
        EXPECT_FALSE(social.IsInitialized());
        int completions = 0;
        bool readyInsideCompletion = false;
        social.Init(
            [&] {
                ++completions;
                // Read inside the callback, because a check after Init returns could not tell
                // whether the flag was set before or after the completion ran.
                readyInsideCompletion = social.IsInitialized();
            },
            nullptr);
        EXPECT_EQ(completions, 1) << "called at once, also when init fails";
        EXPECT_EQ(social.IsInitialized(), !failInit);
        EXPECT_EQ(readyInsideCompletion, !failInit) << "ready before the completion runs";
        EXPECT_EQ(events.Lines().back(), json({{"sdk", "social"}, {"event", "init"}, {"ok", !failInit}}));
    }
}

TEST(SocialSdk, HideCallbackIsKeptForTheSdkUi) {
    EventLog events;
    EventLogSocial social(events);
    std::vector<bool> shown;
    // If this early call were stored and delivered later, `shown` would hold three entries instead
    // of the two that follow Init. A null completion has to be accepted by Init as well.
    social.SimulateHidden(false); // before Init: nobody to tell
    social.Init(nullptr, [&](bool isGameShown) { shown.push_back(isGameShown); });
    social.SimulateHidden(false);
    social.SimulateHidden(true);
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
}

TEST(AppServices, EditorFlagAndFrameRateRequest) {
    EventLog events;
    // The second constructor argument sets the editor flag; left out, it is false.
    AppServices player(events), editor(events, true);
    EXPECT_FALSE(player.IsEditor());
    EXPECT_TRUE(editor.IsEditor());
    EXPECT_EQ(player.TargetFrameRate(), AppServices::DEFAULT_FRAME_RATE);
    player.SetTargetFrameRate(60);
    EXPECT_EQ(player.TargetFrameRate(), 60);
    EXPECT_TRUE(events.Lines().empty());
}

// A desktop game has no page beside it: a plain name is recorded and not opened (the caller
// shows its popup); anything that could leave the game's folder or run a script is refused.
TEST(AppServices, OnlyAPlainPageNameIsAskedForBesideTheGameAndEveryRequestIsRecorded) {
    // Accepted are bare names in lower case, with digits and hyphens allowed, that end in .html. A
    // path, scheme, query, space, capital letter or missing stem gets the name refused.
    const std::pair<std::string, bool> cases[] = {
        {"privacy.html", true},
        {"terms-2.html", true},
        {"../privacy.html", false},
        {"sub/privacy.html", false},
        {"/privacy.html", false},
        {"https://example.com/privacy.html", false},
        {"javascript:alert(1)//.html", false},
        {"Privacy.html", false},
        {"privacy.htm", false},
        {".html", false},
        {"privacy.html?x=1", false},
        {"privacy .html", false},
        {"", false},
    };
    for (const auto& [name, plain] : cases) {
        SCOPED_TRACE(name);
        EventLog events;
        AppServices app(events, false, true);
        LogCapture log;
        // False even for a good name, so the return value cannot tell the two kinds apart;
        // IsPageName, the "refused" key and the error line do.
        EXPECT_FALSE(app.OpenPageBesideGame(name)) << "no page beside a desktop game";
        EXPECT_EQ(AppServices::IsPageName(name), plain);
        ASSERT_EQ(events.Lines().size(), 1u);
        EXPECT_EQ(events.Lines()[0]["open_page"], name);
        EXPECT_EQ(events.Lines()[0]["opened"], false);
        EXPECT_EQ(events.Lines()[0].contains("refused"), !plain);
        EXPECT_EQ(log.Errors().size(), plain ? 0u : 1u);
    }
}

TEST(AppServices, OnlyWebAddressesAreOpenedAndEveryRequestIsRecorded) {
    struct Case {
        std::string url;
        bool opened;
    };
    const Case cases[] = {
        {"https://example.com", true},
        {"http://example.com/a?b=1&c=$(rm%20-rf%20~);d=`id`", true},
        {"HTTPS://Example.COM/Path", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"JavaScript:alert(document.cookie)", false},
        {"FILE:///home", false},
        {"ftp://example.com", false},
        {"mailto:someone@example.com", false},
        {"https://", false},
        {"", false},
        {" https://example.com", false},
        {"https://exa mple.com", false},
        {"https://example.com\t", false},
        {"https://example.com\n--help", false},
        {"-https://example.com", false},
        {"httpsx://example.com", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EventLog events;
        // Built without the windowed flag, so the accepted addresses are recorded but no browser
        // is started for them.
        AppServices app(events);
        LogCapture log;
        app.OpenUrl(c.url);
        ASSERT_EQ(events.Lines().size(), 1u) << "the address as asked for, opened or not";
        EXPECT_EQ(events.Lines()[0]["open_url"], c.url);
        EXPECT_EQ(events.Lines()[0].contains("refused"), !c.opened);
        if (c.opened) {
            EXPECT_TRUE(log.Errors().empty());
        } else {
            ASSERT_EQ(log.Errors().size(), 1u);
            // rfind with position 0 can only match at the very start, which makes this a "starts
            // with" check.
            EXPECT_EQ(log.Errors()[0].rfind("OpenUrl refused '", 0), 0u) << log.Errors()[0];
            EXPECT_EQ(log.Errors()[0].find('\n'), std::string::npos) << "one line, even for an address with a newline";
        }
    }
}

namespace {
// A stand-in desktop opener on PATH that records its arguments, so the test can see exactly
// what the handler would have been given, one argument a line after their count.
class RecordingOpener {
public:
    RecordingOpener() {
        fs::path script = dir / "xdg-open";
        // Appending instead of overwriting keeps a record of each start, so an unwanted extra one
        // shows. One argument URL is recorded as "1", a newline, URL and a newline.
        hhtest::WriteBytes(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" >> \"$HOOPHOP_TEST_OPENED\"\n");
        ::chmod(script.c_str(), 0755);
    }
    fs::path Output() const { return dir / "opened.txt"; }
    // Waits for the opener's record to show `url`; gives up after a generous while so a broken
    // start fails the test instead of hanging it.
    std::string WaitFor(const std::string& url) const {
        // Up to 1000 tries 10 ms apart, so about ten seconds. The opener runs as a separate
        // process and may write its record after OpenUrl has returned.
        for (int i = 0; i < 1000; ++i) {
            std::string text = ReadBytes(Output());
            if (text.find(url + "\n") != std::string::npos) return text;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return ReadBytes(Output());
    }

    // Must stay the first member: both environment values below are built from its path, and the
    // constructor body writes the script into it. Destruction runs in reverse, so the environment
    // is restored before the folder object goes.
    TempDir dir;
    // The folder comes first in the search path, so this xdg-open is found before one installed on
    // the system.
    ScopedEnv path{"PATH", (dir.Path().string() + ":/usr/bin:/bin").c_str()};
    ScopedEnv out{"HOOPHOP_TEST_OPENED", (dir / "opened.txt").c_str()};
};
} // namespace

TEST(AppServices, ABrowserGetsTheAddressAsOneArgumentAndARunWithoutOneOnlyRecordsIt) {
    RecordingOpener opener;
    EventLog events;
    LogCapture log;
    {
        AppServices headless(events);
        headless.OpenUrl("https://example.com/not-opened");
    }
    // Through a shell this would create "pwned" and a file "z"; as one argv element it is inert.
    std::string tricky = "https://example.com/a?b=1&c=$(touch${IFS}pwned);x=`id`|cat>z&'q'\"r\"";
    {
        AppServices windowed(events, false, true);
        windowed.OpenUrl(tricky);
        // Compares the whole record. Had the headless call above started the opener as well, its
        // entry would be in the same file and the texts would differ.
        EXPECT_EQ(opener.WaitFor(tricky), "1\n" + tricky + "\n")
            << "one argument, untouched by any shell, and nothing for the address only recorded";
    }
    EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
    EXPECT_FALSE(fs::exists(fs::current_path() / "z"));
    EXPECT_EQ(events.Lines().size(), 2u) << "both are recorded on the event log";
    EXPECT_TRUE(log.Errors().empty());
}

TEST(AppServices, AnEmptyAddressIsRecordedAndNothingIsOpened) {
    RecordingOpener opener;
    EventLog events;
    AppServices windowed(events, false, true);
    LogCapture log;
    windowed.OpenUrl("");
    ASSERT_EQ(events.Lines().size(), 1u);
    EXPECT_EQ(events.Lines()[0]["open_url"], "");
    EXPECT_EQ(log.Errors().size(), 1u);
    // Nothing signals that a process was not started, so the test gives a wrongly started opener
    // time to leave its file before looking for it.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(fs::exists(opener.Output()));
}
