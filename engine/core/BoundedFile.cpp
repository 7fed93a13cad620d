/*
 * Turns what the system reports about a path or an open descriptor into a short problem text,
 * where empty means no objection. A read opens the path first and judges the descriptor, so the
 * file examined is the file read. The path itself is examined only when opening fails, to explain
 * why.
 */
#include "engine/core/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

std::string KindOf(mode_t mode) {
    if (S_ISREG(mode)) return {};
    if (S_ISDIR(mode)) return "is a directory";
    if (S_ISFIFO(mode)) return "is a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device";
    if (S_ISSOCK(mode)) return "is a socket";
    return "is not a regular file";
}

std::string ErrnoText(int e) { return std::strerror(e); }

} // namespace

std::string BoundedFile::SizeText(size_t bytes) {
    // Megabytes only when they come out whole: 1572864 bytes give "1536 KB", not "1 MB". Under
    // 1024 bytes the shift leaves "0 KB".
    if (bytes >= (size_t(1) << 20) && bytes % (size_t(1) << 20) == 0) return std::to_string(bytes >> 20) + " MB";
    return std::to_string(bytes >> 10) + " KB";
}

std::string BoundedFile::NotARegularFile(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return KindOf(st.st_mode);
    // Nothing there: no such name, a link to nothing, or a path through a file.
    if (errno == ENOENT || errno == ENOTDIR) return {};
    if (errno == ELOOP) return "is a link that leads round in a circle";
    return "cannot be examined (" + ErrnoText(errno) + ")";
}

std::string BoundedFile::Read(const std::filesystem::path& path, size_t limit, const std::string& what,
                              std::string& bytes) {
    const std::string tooLarge = "is larger than the " + SizeText(limit) + " " + what + " may hold";
    // Not blocking: opening a FIFO for reading would otherwise wait for a writer that never comes.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // Saved first, since the stat inside NotARegularFile can overwrite errno. A missing file
        // gives an empty kind there, so this saved error is what gets reported.
        int e = errno;
        std::string kind = NotARegularFile(path);
        return !kind.empty() ? kind : "cannot be read (" + ErrnoText(e) + ")";
    }
    struct stat info {};
    std::string problem;
    if (::fstat(fd, &info) != 0) problem = "cannot be read (" + ErrnoText(errno) + ")";
    else problem = KindOf(info.st_mode);
    if (problem.empty() && uint64_t(info.st_size) > limit)
        problem = tooLarge;
    char buf[8192];
    while (problem.empty()) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            problem = "cannot be read (" + ErrnoText(errno) + ")";
            break;
        }
        // Appends, so bytes already in the string stay and count toward the limit. After a failure
        // a partial read can remain in it.
        bytes.append(buf, size_t(n));
        if (bytes.size() > limit) problem = tooLarge;
    }
    ::close(fd);
    return problem;
}

} // namespace engine
