#include "engine/core/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {
namespace {
struct LogState {
    std::mutex mutex;
    bool console = true;
    bool quiet = false;
    FILE* file = nullptr; // instead of stderr when set
    size_t errors = 0;
    int nextSink = 1;
    // In the order they were added (ids only grow); shared, so a line's copy of the list is a
    // list of pointers.
    std::vector<std::pair<int, std::shared_ptr<const Log::Sink>>> sinks;
};
LogState& State() {
    // process-wide: the process's own output and its listeners, as standard error is
    static LogState state;
    return state;
}

// Where Info(head, tail) joins its line. Made (and its end registered with the thread, which
// allocates) by the thread's first line of any kind, at the start, not by the first joined line,
// which may come in play.
std::string& JoinRoom() {
    // process-wide: room reused by this thread's joined lines, written over each time
    thread_local std::string joined = [] {
        std::string room;
        room.reserve(256);
        return room;
    }();
    return joined;
}

void Write(LogChannel channel, std::string_view line) {
    (void)JoinRoom();
    auto& s = State();
    // The listeners as they are now (one may add or remove listeners as it hears the line), in
    // room kept for each line written from inside a listener: a line in play allocates nothing.
    // process-wide: room reused by the lines of this thread, emptied after each line
    thread_local std::deque<std::vector<std::shared_ptr<const Log::Sink>>> lists;
    thread_local size_t depth = 0;
    if (depth == lists.size()) lists.emplace_back().reserve(8);
    std::vector<std::shared_ptr<const Log::Sink>>& sinks = lists[depth];
    {
        std::lock_guard lock(s.mutex);
        if (channel == LogChannel::Error) ++s.errors;
        if (s.console && !(s.quiet && channel == LogChannel::Diagnostic)) {
            FILE* out = s.file ? s.file : stderr;
            std::fwrite(line.data(), 1, line.size(), out);
            std::fputc('\n', out);
            std::fflush(out);
        }
        sinks.clear(); // a copy cut short by a failure leaves nothing behind
        for (const auto& [id, sink] : s.sinks) sinks.push_back(sink);
    }
    struct Level {
        std::vector<std::shared_ptr<const Log::Sink>>& sinks;
        explicit Level(std::vector<std::shared_ptr<const Log::Sink>>& list) : sinks(list) { ++depth; }
        ~Level() {
            sinks.clear();
            --depth;
        }
    } level(sinks);
    for (const auto& sink : sinks) (*sink)(channel, line);
}
} // namespace

void Log::Info(std::string_view line) { Write(LogChannel::Diagnostic, line); }
void Log::Info(std::string_view head, std::string_view tail) {
    std::string& joined = JoinRoom();
    joined.assign(head);
    joined.append(tail);
    Write(LogChannel::Diagnostic, joined);
}
void Log::Error(std::string_view line) { Write(LogChannel::Error, line); }

void Log::SetConsoleEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().console = enabled;
}
void Log::SetDiagnosticsQuiet(bool quiet) {
    std::lock_guard lock(State().mutex);
    State().quiet = quiet;
}
bool Log::SetFile(const std::string& path, std::string* why) {
    FILE* opened = nullptr;
    if (!path.empty()) {
        opened = std::fopen(path.c_str(), "a");
        if (!opened) {
            if (why) *why = std::strerror(errno);
            return false;
        }
    }
    std::lock_guard lock(State().mutex);
    if (State().file) std::fclose(State().file);
    State().file = opened;
    return true;
}
bool Log::ConsoleEnabled() {
    std::lock_guard lock(State().mutex);
    return State().console;
}
size_t Log::ErrorCount() {
    std::lock_guard lock(State().mutex);
    return State().errors;
}
int Log::AddSink(Sink sink) {
    std::lock_guard lock(State().mutex);
    int id = State().nextSink++;
    State().sinks.emplace_back(id, std::make_shared<const Sink>(std::move(sink)));
    return id;
}
void Log::RemoveSink(int id) {
    std::lock_guard lock(State().mutex);
    std::erase_if(State().sinks, [id](const auto& entry) { return entry.first == id; });
}

LogCapture::LogCapture() {
    // The sink holds this object's address, so the destructor must remove it.
    _sink = Log::AddSink([this](LogChannel channel, std::string_view line) {
        (channel == LogChannel::Error ? _errors : _info).emplace_back(line);
    });
}
LogCapture::~LogCapture() { Log::RemoveSink(_sink); }

// Matches a whole line, unlike HasErrorContaining, which accepts any part of one.
bool LogCapture::HasInfo(std::string_view line) const {
    return std::find(_info.begin(), _info.end(), line) != _info.end();
}
bool LogCapture::HasErrorContaining(std::string_view fragment) const {
    return std::any_of(_errors.begin(), _errors.end(),
                       [&](const std::string& e) { return e.find(fragment) != std::string::npos; });
}
void LogCapture::Clear() {
    _info.clear();
    _errors.clear();
}

} // namespace engine
