/*
 * Picks kernel notices or, failing those, polling to watch a folder, and names changed files
 * relative to it.
 */
#include "engine/platform/FileWatcher.h"

#include "engine/core/Log.h"
#include "engine/platform/InotifyFileWatcher.h"
#include "engine/platform/PollingFileWatcher.h"

namespace engine {

std::string FileWatcher::Relative(const std::filesystem::path& path) const {
    // Works on the text alone, so a deleted file still gets its name: "content/a/b.json" under
    // "content" gives "a/b.json".
    return path.lexically_relative(_root).generic_string();
}

std::unique_ptr<FileWatcher> FileWatcher::Open(const std::filesystem::path& root, std::string& error,
                                               double pollInterval) {
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) {
        error = "'" + root.string() + "' is not a folder";
        return nullptr;
    }
    // Null also when not even the root could be watched.
    if (auto notified = InotifyFileWatcher::Open(root)) return notified;
    return std::make_unique<PollingFileWatcher>(root, pollInterval);
}

} // namespace engine
