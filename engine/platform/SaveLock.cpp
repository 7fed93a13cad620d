#include "engine/platform/SaveLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace fs = std::filesystem;

SaveLock::~SaveLock() {
    if (_fd >= 0) ::close(_fd);
}

fs::path SaveLock::LockFileOf(const fs::path& file) {
    fs::path lock = file;
    lock += ".lock";
    return lock;
}

std::string SaveLock::Acquire(const fs::path& file) {
#ifdef __EMSCRIPTEN__
    // A page's files are its own, in its memory: no other run can open them, and a lock file
    // beside the save would only be copied into the browser's storage with it.
    (void)file;
    return {};
#else
    fs::path lock = LockFileOf(file);
    std::error_code ec;
    if (!file.parent_path().empty()) fs::create_directories(file.parent_path(), ec);
    // Not following a link at the lock's name, and never a FIFO or a device: a regular file only.
    int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd < 0) return "cannot be locked: cannot open '" + lock.string() + "' (" + std::strerror(errno) + ")";
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return "cannot be locked: '" + lock.string() + "' is not a regular file";
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int e = errno;
        std::string holder;
        char buf[32] = {};
        if (::pread(fd, buf, sizeof buf - 1, 0) > 0) {
            std::string text(buf);
            text = text.substr(0, text.find_first_not_of("0123456789"));
            if (!text.empty()) holder = " (process " + text + ")";
        }
        ::close(fd);
        if (e == EWOULDBLOCK) return "is in use by another run of the game" + holder;
        return "cannot be locked (" + std::string(std::strerror(e)) + ")";
    }
    // Who holds it, for the message the next run gives; nothing depends on it being there.
    std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {}
    _fd = fd;
    return {};
#endif
}

} // namespace engine
