#include "engine/platform/InotifyFileWatcher.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/inotify.h>
#include <unistd.h>
#define HH_HAS_INOTIFY 1
#endif

namespace engine {

namespace fs = std::filesystem;

#ifdef HH_HAS_INOTIFY

namespace {
// A save is a write then a close, or (editors that write a copy first) a move into place; a
// removal counts too, so that a file put back later is read again. Folders made later are
// watched as they come.
constexpr uint32_t MASK = IN_CLOSE_WRITE | IN_MODIFY | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE |
                          IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_DONT_FOLLOW;
} // namespace

std::unique_ptr<InotifyFileWatcher> InotifyFileWatcher::Open(const fs::path& root) {
    int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) {
        Log::Info("no inotify (" + std::string(std::strerror(errno)) + "): the content folder is polled instead");
        return nullptr;
    }
    auto watcher = std::make_unique<InotifyFileWatcher>(root, fd);
    if (watcher->_folders.empty()) return nullptr; // not even the root could be watched
    return watcher;
}

InotifyFileWatcher::InotifyFileWatcher(fs::path root, int fd) : FileWatcher(std::move(root)), _fd(fd) {
    WatchTree(Root());
}

InotifyFileWatcher::~InotifyFileWatcher() {
    if (_fd >= 0) ::close(_fd);
}

void InotifyFileWatcher::Watch(const fs::path& folder) {
    if (_folders.size() >= MAX_ENTRIES) {
        if (!_overfull) Log::Error("watching " + Root().string() + ": more than " + std::to_string(MAX_ENTRIES) +
                                   " folders; the rest are not watched");
        _overfull = true;
        return;
    }
    // The root is the folder the run was named, a link to it or not (the kernel would refuse a
    // link under IN_DONT_FOLLOW, and every file at the top would go unwatched); below it no link
    // is followed.
    const uint32_t mask = folder == Root() ? (MASK & ~static_cast<uint32_t>(IN_DONT_FOLLOW)) : MASK;
    int wd = inotify_add_watch(_fd, folder.c_str(), mask);
    if (wd < 0) {
        Log::Error("cannot watch " + folder.string() + ": " + std::strerror(errno));
        return;
    }
    _folders[wd] = folder;
}

void InotifyFileWatcher::WatchTree(const fs::path& folder) {
    Watch(folder);
    std::error_code ec;
    // The iterator follows no links to folders: a link in the content cannot pull a whole other
    // tree into the watch.
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        if (it->is_directory(ec) && !it->is_symlink(ec)) Watch(it->path());
    }
}

std::vector<std::string> InotifyFileWatcher::Changes() {
    std::vector<std::string> changed;
    auto note = [&](std::string path) {
        if (std::find(changed.begin(), changed.end(), path) == changed.end()) changed.push_back(std::move(path));
    };
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        ssize_t got = ::read(_fd, buffer, sizeof buffer);
        if (got <= 0) break; // EAGAIN: nothing more queued
        for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= got;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            if (e->mask & IN_Q_OVERFLOW) {
                note(EVERYTHING);
                continue;
            }
            auto folder = _folders.find(e->wd);
            if (folder == _folders.end()) continue;
            if (e->mask & IN_IGNORED) {
                _folders.erase(folder);
                continue;
            }
            if (e->len == 0) continue; // about the folder itself: its entries report for it
            fs::path path = folder->second / e->name;
            if ((e->mask & IN_ISDIR) && (e->mask & (IN_CREATE | IN_MOVED_TO))) {
                // A folder moved or made in: watched from now, and what it already holds is news.
                WatchTree(path);
                std::error_code ec;
                for (fs::recursive_directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
                    if (it->is_regular_file(ec)) note(Relative(it->path()));
                continue;
            }
            if (e->mask & IN_ISDIR) continue;
            note(Relative(path));
        }
    }
    return changed;
}

#else

std::unique_ptr<InotifyFileWatcher> InotifyFileWatcher::Open(const fs::path&) { return nullptr; }
InotifyFileWatcher::InotifyFileWatcher(fs::path root, int fd) : FileWatcher(std::move(root)), _fd(fd) {}
InotifyFileWatcher::~InotifyFileWatcher() = default;
void InotifyFileWatcher::Watch(const fs::path&) {}
void InotifyFileWatcher::WatchTree(const fs::path&) {}
std::vector<std::string> InotifyFileWatcher::Changes() { return {}; }

#endif

} // namespace engine
