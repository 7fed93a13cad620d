/*
 * Finds changes by comparing two listings of the tree, each a map from relative path to stamp. The
 * constructor takes the first, and Changes takes a new one once the interval has passed, reports
 * the differences and keeps it for the next comparison.
 */
#include "engine/platform/PollingFileWatcher.h"

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

// Files already there are in the first list, so they are not reported as new. An interval of zero
// or less makes every call to Changes list the tree.
PollingFileWatcher::PollingFileWatcher(fs::path root, double interval)
    : FileWatcher(std::move(root)),
      _interval(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
          std::chrono::duration<double>(interval > 0.0 ? interval : 0.0))),
      _lastLook(std::chrono::steady_clock::now()) {
    _files = List();
}

std::map<std::string, PollingFileWatcher::Stamp> PollingFileWatcher::List() {
    std::map<std::string, Stamp> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(Root(), fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        std::error_code fileError;
        // is_regular_file follows links, so a link to a file needs its own test to be left out.
        if (!it->is_regular_file(fileError) || it->is_symlink(fileError)) continue;
        if (files.size() >= MAX_ENTRIES) {
            if (!_overfull) Log::Error("watching " + Root().string() + ": more than " + std::to_string(MAX_ENTRIES) +
                                       " files; the rest are not watched");
            _overfull = true;
            break;
        }
        Stamp stamp{it->last_write_time(fileError), it->file_size(fileError)};
        if (!fileError) files.emplace(Relative(it->path()), stamp);
    }
    return files;
}

std::vector<std::string> PollingFileWatcher::Changes() {
    auto now = std::chrono::steady_clock::now();
    if (now - _lastLook < _interval) return {};
    _lastLook = now;
    std::map<std::string, Stamp> files = List();
    std::vector<std::string> changed;
    for (const auto& [path, stamp] : files) {
        auto before = _files.find(path);
        if (before == _files.end() || !(before->second == stamp)) changed.push_back(path);
    }
    // Paths only in the old list are gone; they come after the new and changed ones.
    for (const auto& [path, stamp] : _files)
        if (!files.count(path)) changed.push_back(path);
    _files = std::move(files);
    return changed;
}

} // namespace engine
