#pragma once
// What the game sent to the platform services, one JSON object a line. Desktop has no haptics
// motor, no analytics network and no social app, so their providers write here instead, and a
// person (tail -f) or a test can see exactly what was sent and in what order.
//
// A log with a file keeps nothing in memory, so a run of any length costs no more memory at its
// end than at its start. A log without a file (tests, bots' in-memory runs) keeps every line so
// that they can be read back, unless it only passes its lines on (ObserverOnly: the page's log,
// whose lines go to the console and nowhere else).
//
// Lines are appended (a run adds to the file of the run before) and reach the file as they are
// written, so a crash loses none. Keys inside a line come out in alphabetical order.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/platform/JsonLine.h"

namespace engine {

class EventLog {
public:
    using Observer = std::function<void(const std::string& line)>;

    explicit EventLog(std::filesystem::path file = {});
    // A log with neither a file nor kept lines: each line only reaches the observer.
    static std::unique_ptr<EventLog> ObserverOnly(Observer observer);
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // A file that cannot be opened or written is said once on the error log; from then on lines
    // are dropped (only counted), so the file never holds a torn line followed by more.
    void Write(const nlohmann::json& line);
    // A line already written as JSON text, the way Write would print it (keys in alphabetical
    // order, no spaces): a line sent every frame reaches the file with nothing built for it.
    void WriteText(std::string_view line);
    // The log's own line writer, its buffer reserved once: a provider writes an event sent in
    // play into it and hands its text to WriteText, so the line costs no allocation.
    JsonLine& Line() { return _line; }
    // The lines of a log without a file; empty for a log with one or an observer-only one.
    const std::vector<nlohmann::json>& Lines() const { return _lines; }
    // Lines written by this log, kept or not.
    uint64_t LineCount() const { return _count; }
    // Hears every line as written (after it reached the file), as its text without the newline.
    // The browser's provider prints each to the page's console.
    void SetObserver(Observer observer) { _observer = std::move(observer); }
    const std::filesystem::path& File() const { return _file; }
    bool FileFailed() const { return _failed; }

private:
    void Fail(const std::string& what, int error);
    void Send(std::string_view text);
    void WriteToFile(const std::string& text);

    std::filesystem::path _file;
    int _fd = -1;
    bool _failed = false;
    bool _keepLines = true; // a log without a file keeps its lines, unless observer-only
    uint64_t _count = 0;
    std::vector<nlohmann::json> _lines;
    std::string _text; // the line being sent, kept so that its room is reused
    JsonLine _line;
    Observer _observer;
};

} // namespace engine
