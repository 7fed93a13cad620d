#pragma once
// The game's two logs: the diagnostic log (plain lines, the game's own texts) and the error log
// (failures caught at dispatch boundaries, bad content, platform trouble). Both go to standard
// error, never to standard output, which carries only the report lines a person or a script
// asked for; or, for a windowed game started without anyone reading its standard error, both
// go to a log file instead. A test can capture them with LogCapture.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogChannel { Diagnostic, Error };

class Log {
public:
    static void Info(std::string_view line);
    // The line head + tail, joined into room the log keeps: a line written in play (a name
    // after a fixed text) builds no string.
    static void Info(std::string_view head, std::string_view tail);
    static void Error(std::string_view line);

    // Console output can be silenced (benchmarks, noisy tests); captures still see every line.
    static void SetConsoleEnabled(bool enabled);
    static bool ConsoleEnabled();
    // --quiet: diagnostic lines are no longer written out (errors still are); captures still
    // see them.
    static void SetDiagnosticsQuiet(bool quiet);
    // Writes both logs to this file (appended) instead of standard error; an empty path goes
    // back to standard error. False, with the reason, when the file cannot be opened.
    static bool SetFile(const std::string& path, std::string* why = nullptr);

    // Every line written to the error log since start; the app's exit code and bots use it.
    static size_t ErrorCount();

    using Sink = std::function<void(LogChannel, std::string_view)>;
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

// Collects every line written while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Info() const { return _info; }
    const std::vector<std::string>& Errors() const { return _errors; }
    bool HasInfo(std::string_view line) const;
    // True when some error line contains the fragment.
    bool HasErrorContaining(std::string_view fragment) const;
    void Clear();

private:
    int _sink;
    std::vector<std::string> _info;
    std::vector<std::string> _errors;
};

} // namespace engine
