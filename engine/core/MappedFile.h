#pragma once
// The bytes of a whole file, read-only. Where the system can map files they are mapped, so only
// the pages that are read become resident, and those are the file's own pages, which the system
// may drop and read back instead of holding them as the program's memory. Elsewhere (the
// browser) the file is read into memory once.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class MappedFile {
public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;

    // Opens the file in place of what was open. False, with nothing open, if it is missing,
    // unreadable, not a regular file or empty.
    bool Open(const std::string& path);
    void Close();

    bool IsOpen() const { return _data != nullptr; }
    const std::uint8_t* Data() const { return _data; }
    std::size_t Size() const { return _size; }

private:
    const std::uint8_t* _data = nullptr;
    std::size_t _size = 0;
    bool _mapped = false;            // _data is a mapping of _size bytes, else it points into _copy
    std::vector<std::uint8_t> _copy; // the bytes where nothing is mapped
};

} // namespace engine
