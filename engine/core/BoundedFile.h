#pragma once
// Files the game is pointed at from outside (a save, an input script, a file named on the
// command line) are read only when they are regular files of a bounded size. A device
// (/dev/zero, /dev/urandom), a FIFO or a directory is refused in one line instead of being read
// without end, waited on for ever, or taken for an empty file; links are followed.
#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

class BoundedFile {
public:
    // Empty when `path` names a regular file or nothing at all (after following links), else
    // what it is instead, to follow the path in a message: "is a directory", "is a FIFO", "is a
    // device", "is a socket", "cannot be examined (Permission denied)".
    static std::string NotARegularFile(const std::filesystem::path& path);

    // Reads the whole of a regular file of at most `limit` bytes into `bytes`; else returns what
    // kept it from being read ("is a directory", "is larger than the 1 MB <what> may hold",
    // "cannot be read (...)"). The kind and the size are checked on the opened file, before
    // reading, and the reading stops past the limit in case the file grows meanwhile.
    static std::string Read(const std::filesystem::path& path, size_t limit, const std::string& what,
                            std::string& bytes);

    // "1024 KB", "16 MB": a limit as a message gives it.
    static std::string SizeText(size_t bytes);
};

} // namespace engine
