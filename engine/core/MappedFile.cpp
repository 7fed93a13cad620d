/*
 * Gives read access to a whole file through one pointer and size, backed by a private mapping on
 * Unix-like systems and by a heap copy elsewhere. Open first closes what was held and sets the
 * fields only once everything has succeeded, so a failure leaves the object closed. Close undoes
 * either form.
 */
#include "engine/core/MappedFile.h"

#include <fstream>
#include <utility>

#if !defined(__EMSCRIPTEN__) && (defined(__unix__) || defined(__APPLE__))
#define HH_MAP_FILES 1
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace engine {

MappedFile::~MappedFile() { Close(); }

MappedFile::MappedFile(MappedFile&& other) noexcept { *this = std::move(other); }

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    if (this != &other) {
        Close();
        // Moving a vector hands over its buffer, so a pointer into the copy stays valid in the new
        // owner.
        _copy = std::move(other._copy);
        _data = std::exchange(other._data, nullptr);
        _size = std::exchange(other._size, 0);
        _mapped = std::exchange(other._mapped, false);
        other._copy.clear();
    }
    return *this;
}

bool MappedFile::Open(const std::string& path) {
    Close();
#ifdef HH_MAP_FILES
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    void* at = MAP_FAILED;
    // A directory can be opened for reading too, and a mapping of length 0 fails, so both are
    // turned away before mmap.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        at = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    }
    ::close(fd); // the mapping holds the file on its own
    if (at == MAP_FAILED) return false;
    _data = static_cast<const std::uint8_t*>(at);
    _size = static_cast<size_t>(st.st_size);
    _mapped = true;
    return true;
#else
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    std::streamoff size = in.tellg();
    if (size <= 0) return false;
    std::vector<std::uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return false;
    _copy = std::move(bytes);
    _data = _copy.data();
    _size = _copy.size();
    return true;
#endif
}

void MappedFile::Close() {
#ifdef HH_MAP_FILES
    // Needs the old pointer and length, so it comes before they are reset.
    if (_mapped) ::munmap(const_cast<std::uint8_t*>(_data), _size);
#endif
    _copy.clear();
    _copy.shrink_to_fit();
    _data = nullptr;
    _size = 0;
    _mapped = false;
}

} // namespace engine
