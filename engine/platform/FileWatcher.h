#pragma once
// Tells which files under a folder were saved, made, moved or removed since it was last asked,
// without blocking: the live reload of content asks once a frame. Two providers: the kernel's
// change notices where there are some (Linux), else a poller that compares every file's size and
// time of change at an interval. Neither runs a command or follows a link out of the folder.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class FileWatcher {
public:
    // Past this many folders (or, polled, files) the rest are not watched, and the watcher says
    // so once on the error log: content is a few hundred files, a home folder is not content.
    static constexpr size_t MAX_ENTRIES = 20000;
    // A changed path that stands for "anything may have changed" (the kernel's queue overflowed).
    static constexpr const char* EVERYTHING = "*";

    virtual ~FileWatcher() = default;
    // The files changed since the last call, as paths relative to the root with '/' between
    // folders, each once, in the order first seen; empty when nothing changed.
    virtual std::vector<std::string> Changes() = 0;
    // How it watches, for the diagnostic log: "inotify" or "polling".
    virtual const char* Method() const = 0;
    const std::filesystem::path& Root() const { return _root; }

    // The best watcher the platform has for the folder `root`; the poller looks every
    // `pollInterval` seconds. Null (and the reason in `error`) when the root is not a folder.
    static std::unique_ptr<FileWatcher> Open(const std::filesystem::path& root, std::string& error,
                                             double pollInterval = 0.1);

protected:
    explicit FileWatcher(std::filesystem::path root) : _root(std::move(root)) {}
    // `path` under the root, '/'-separated.
    std::string Relative(const std::filesystem::path& path) const;

private:
    std::filesystem::path _root;
};

} // namespace engine
