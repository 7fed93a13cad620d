// Input scripts come from outside (written by hand, recorded, generated): a bad line is said with
// its line number and skipped, and the good lines still drive the run.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/input/InputScript.h"

using namespace engine;

namespace {

// What a script feeds into the frames 1 to `frames`, one text a frame with an event.
std::vector<std::string> Replay(InputScript& script, uint64_t frames) {
    std::vector<std::string> out;
    InputState state;
    for (uint64_t f = 1; f <= frames; ++f) {
        // Has to come before Apply: it ends the last frame's one-frame signals, such as a button
        // going down, which Apply then sets anew for this frame. In the other order, the events
        // just fed in would be lost before they are read.
        state.BeginFrame();
        script.Apply(f, state);
        std::ostringstream s;
        // A pointer_down event shows up as mouse button 0 at the event's position.
        if (state.GetMouseButtonDown(0))
            s << f << " down " << state.MousePosition().x << "," << state.MousePosition().y;
        if (state.GetKeyDown("p")) s << f << " key p";
        if (!s.str().empty()) out.push_back(s.str());
    }
    return out;
}

} // namespace

TEST(InputScript, EachBadLineIsReportedWithItsNumberAndSkipped) {
    struct Case {
        const char* line;
        const char* reason;
    };
    // The two huge numbers fail at different stages: 1e300 is a valid double and is refused as a
    // coordinate, while 1e400 is beyond a double's range and makes the whole line unreadable.
    const Case cases[] = {
        // Fields of the wrong JSON type used to escape the reader as an exception.
        {R"({"frame": 1, "type": 5})", "\"type\" must be a string"},
        {R"({"frame": 1, "type": null})", "\"type\" must be a string"},
        {R"({"frame": 1, "type": []})", "\"type\" must be a string"},
        {R"({"frame": 1, "type": {}})", "\"type\" must be a string"},
        {R"({"frame": 1, "type": true})", "\"type\" must be a string"},
        {R"({"frame": 1})", "\"type\" must be a string"},
        {R"({"frame": 1, "type": "key_down", "key": 7})", "a key event needs a \"key\" name"},
        {R"({"frame": 1, "type": "pointer_down", "x": "1", "y": 2})", "needs numbers \"x\" and \"y\""},
        {R"({"frame": 1, "type": "pointer_down", "x": 1e300, "y": 2})", "needs numbers \"x\" and \"y\""},
        {R"({"frame": 1, "type": "pointer_up", "x": 5})", "needs numbers \"x\" and \"y\""},
        {R"({"frame": "1", "type": "key_up", "key": "p"})", "\"frame\" must be a whole number from 1"},
        {R"({"frame": -3, "type": "key_up", "key": "p"})", "\"frame\" must be a whole number from 1"},
        {R"({"frame": 0, "type": "key_up", "key": "p"})", "\"frame\" must be a whole number from 1"},
        {R"({"frame": 2.5, "type": "key_up", "key": "p"})", "\"frame\" must be a whole number from 1"},
        {R"({"frame": 1e400, "type": "key_up", "key": "p"})", "not a JSON object"},
        {R"({"frame": 1, "type": "jump"})", "unknown \"type\" \"jump\""},
        {R"([1, 2])", "not a JSON object"},
        {R"({"frame": 1, )", "not a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string text = "# a script\n{\"frame\": 2, \"type\": \"pointer_down\", \"x\": 10, \"y\": 20}\n";
        text.append(c.line).append("\n{\"frame\": 3, \"type\": \"key_down\", \"key\": \"p\"}\n");
        std::vector<std::string> errors;
        InputScript script = InputScript::Parse(text, "s.jsonl", errors);
        ASSERT_EQ(errors.size(), 1u);
        // rfind with start position 0 can match only at the beginning, so this asks whether the
        // message starts with the file name and line number.
        EXPECT_EQ(errors[0].rfind("s.jsonl:3: ", 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("; line skipped"), std::string::npos) << errors[0];
        // Four frames are played although the last event is in frame 3, so an event repeated in a
        // later frame would show as an extra entry.
        EXPECT_EQ(Replay(script, 4), (std::vector<std::string>{"2 down 10,20", "3 key p"}))
            << "the good lines still play";
    }
}

// Messages are capped: the first 20 bad lines get one each, and a single closing line counts the
// rest, 5000 - 20 = 4980. That makes 21 entries however long the script is.
TEST(InputScript, AScriptOfNothingButBadLinesIsDescribedInAFewMessages) {
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text += R"({"frame": 1, "type": 5})"
                "\n";
    std::vector<std::string> errors;
    InputScript script = InputScript::Parse(text, "s.jsonl", errors);
    EXPECT_EQ(script.EventCount(), 0u);
    ASSERT_EQ(errors.size(), 21u);
    EXPECT_EQ(errors[19].rfind("s.jsonl:20: ", 0), 0u) << errors[19];
    EXPECT_EQ(errors[20], "s.jsonl: 4980 more lines skipped");
}

// Focus is a lasting state, while lost and gained are signals for one frame. Frame 3 has no event
// and so reads plain "off", and frame 5 plain "on".
TEST(InputScript, FocusEventsTakeTheScreenAwayAndBringItBack) {
    std::vector<std::string> errors;
    auto script =
        InputScript::Parse("{\"frame\": 2, \"type\": \"focus_lost\"}\n{\"frame\": 4, \"type\": \"focus_gained\"}\n",
                           "focus.jsonl", errors);
    EXPECT_TRUE(errors.empty());
    InputState state;
    std::vector<std::string> seen;
    for (uint64_t f = 1; f <= 5; ++f) {
        state.BeginFrame();
        script.Apply(f, state);
        seen.push_back(std::string(state.HasFocus() ? "on" : "off") + (state.FocusLostThisFrame() ? " lost" : "") +
                       (state.FocusGainedThisFrame() ? " gained" : ""));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"on", "off lost", "off", "on gained", "on"}));
}

// Only a regular file of a bounded size is read: a device would be read without end, a FIFO
// waited on for ever, and a directory taken for an empty script.
TEST(InputScript, OnlyARegularFileWithinTheLimitIsRead) {
    // A writable array is needed, because mkdtemp replaces the X characters in place with the name
    // it chose.
    char pattern[] = "/tmp/hh-script-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::filesystem::path dir = pattern;
    // Nobody ever writes to this FIFO, so a plain blocking open for reading would hang the test;
    // the kind of file has to be found out first.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(dir / "folder");
    { std::ofstream(dir / "huge"); }
    // One byte over the limit, to pin the exact boundary together with the file of exactly the
    // limit below.
    std::filesystem::resize_file(dir / "huge", InputScript::MAX_FILE_BYTES + 1); // sparse: nothing written
    { std::ofstream(dir / "limit") << std::string(InputScript::MAX_FILE_BYTES, '\n'); }
    struct Case {
        std::filesystem::path file;
        const char* says; // after "<file>: "
    };
    for (const Case& c : {Case{"/nonexistent/s.jsonl", "cannot be read (No such file or directory)"},
                          Case{"/dev/zero", "is a device"}, Case{dir / "fifo", "is a FIFO"},
                          Case{dir / "folder", "is a directory"},
                          Case{dir / "huge", "is larger than the 16 MB an input script may hold"}}) {
        SCOPED_TRACE(c.file.string());
        std::vector<std::string> errors;
        EXPECT_FALSE(InputScript::Load(c.file, errors));
        // A refused file gives exactly one message, with the path but no line number, since no
        // line was read.
        EXPECT_EQ(errors, std::vector<std::string>{c.file.string() + ": " + c.says});
    }
    std::vector<std::string> errors;
    // The file holds nothing but line ends, so this also shows that blank lines are not reported
    // as bad ones.
    EXPECT_TRUE(InputScript::Load(dir / "limit", errors)) << "a script of exactly the limit is read";
    EXPECT_TRUE(errors.empty());
    std::filesystem::remove_all(dir);
}
