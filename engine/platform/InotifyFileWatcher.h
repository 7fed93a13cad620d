#pragma once
// The kernel's change notices (inotify) for every folder under a root, folders made later
// included. Asking is one non-blocking read of the notices queued since the last time.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/FileWatcher.h"

namespace engine {

class InotifyFileWatcher : public FileWatcher {
public:
    // Null where the platform has no inotify or the kernel refuses one (out of watches).
    static std::unique_ptr<InotifyFileWatcher> Open(const std::filesystem::path& root);
    ~InotifyFileWatcher() override;

    std::vector<std::string> Changes() override;
    const char* Method() const override { return "inotify"; }

    InotifyFileWatcher(std::filesystem::path root, int fd);

private:
    // Watches `folder` and every folder under it (links are not followed).
    void WatchTree(const std::filesystem::path& folder);
    void Watch(const std::filesystem::path& folder);

    int _fd = -1;
    std::map<int, std::filesystem::path> _folders; // watch descriptor -> folder
    bool _overfull = false;                        // MAX_ENTRIES reached, said once
};

} // namespace engine
