#include "engine/platform/EventLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace engine {

// Room for the longest line sent in play, so the first one does not grow the buffer.
constexpr size_t LINE_ROOM = 512;

EventLog::EventLog(fs::path file) : _file(std::move(file)), _line(LINE_ROOM) {
    _text.reserve(LINE_ROOM);
    if (_file.empty()) return;
    std::error_code ec;
    if (_file.has_parent_path()) fs::create_directories(_file.parent_path(), ec);
    if (ec) {
        Fail("cannot create its directory", ec.value());
        return;
    }
    _fd = ::open(_file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (_fd < 0) Fail("cannot open it", errno);
}

std::unique_ptr<EventLog> EventLog::ObserverOnly(Observer observer) {
    auto log = std::make_unique<EventLog>();
    log->_keepLines = false;
    log->SetObserver(std::move(observer));
    return log;
}

EventLog::~EventLog() {
    if (_fd >= 0) ::close(_fd);
}

void EventLog::Write(const nlohmann::json& line) {
    ++_count;
    if (_file.empty() && _keepLines) _lines.push_back(line);
    if (_fd < 0 && !_observer) return;
    // Text from the game (event names, parameters) might not be valid UTF-8; a log line must
    // never throw, so bad bytes become U+FFFD.
    Send(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void EventLog::WriteText(std::string_view line) {
    ++_count;
    if (_file.empty() && _keepLines) _lines.push_back(nlohmann::json::parse(line));
    if (_fd < 0 && !_observer) return;
    Send(line);
}

void EventLog::Send(std::string_view text) {
    _text.assign(text);
    _text += '\n';
    WriteToFile(_text);
    _text.pop_back();
    if (_observer) _observer(_text);
}

void EventLog::WriteToFile(const std::string& text) {
    if (_fd < 0) return;
    // One write() per line with O_APPEND: the line lands whole at the end, straight in the
    // kernel's hands, with no buffer of ours to lose in a crash.
    for (size_t done = 0; done < text.size();) {
        ssize_t n = ::write(_fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Fail("cannot write to it", n < 0 ? errno : EIO);
            return;
        }
        done += size_t(n);
    }
}

void EventLog::Fail(const std::string& what, int error) {
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
    if (_failed) return;
    _failed = true;
    Log::Error("Event log '" + _file.string() + "': " + what + " (" + std::strerror(error) +
               "); the events from here on are not recorded");
}

} // namespace engine
