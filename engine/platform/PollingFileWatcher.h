#pragma once
// The watcher where the kernel gives no change notices: every `interval` seconds it lists the
// regular files under the root with their size and time of change, and reports those that
// differ from the last list (new, changed or gone).
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/FileWatcher.h"

namespace engine {

class PollingFileWatcher : public FileWatcher {
public:
    PollingFileWatcher(std::filesystem::path root, double interval);

    std::vector<std::string> Changes() override;
    const char* Method() const override { return "polling"; }

private:
    struct Stamp {
        std::filesystem::file_time_type written;
        uintmax_t size = 0;
        bool operator==(const Stamp&) const = default;
    };
    std::map<std::string, Stamp> List();

    std::chrono::steady_clock::duration _interval;
    std::chrono::steady_clock::time_point _lastLook;
    std::map<std::string, Stamp> _files;
    bool _overfull = false;
};

} // namespace engine
