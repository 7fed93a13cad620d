#pragma once
// What the game sent to the platform services, one JSON object a line. Desktop has no haptics
// motor, no analytics network and no social app, so their providers write here instead, and a
// person (tail -f) or a test can see exactly what was sent and in what order. Every line is also
// kept in memory for tests; an empty path keeps it in memory only.
//
// Lines are appended (a run adds to the file of the run before) and reach the file as they are
// written, so a crash loses none. Keys inside a line come out in alphabetical order.
#include <filesystem>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class EventLog {
public:
    explicit EventLog(std::filesystem::path file = {});
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // A file that cannot be opened or written is said once on the error log; from then on lines
    // are kept in memory only, so the file never holds a torn line followed by more.
    void Write(const nlohmann::json& line);
    const std::vector<nlohmann::json>& Lines() const { return _lines; }
    const std::filesystem::path& File() const { return _file; }
    bool FileFailed() const { return _failed; }

private:
    void Fail(const std::string& what, int error);

    std::filesystem::path _file;
    int _fd = -1;
    bool _failed = false;
    std::vector<nlohmann::json> _lines;
};

} // namespace engine
