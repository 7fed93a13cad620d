#pragma once
// A scratch copy of the game's data folder for the content fuzz targets: made once per process
// (under /dev/shm when there is one, so the many small writes stay in memory), changed by each
// input, and removed when the process ends normally.
#include <filesystem>
#include <string>

namespace hoophop::fuzz {

class ScratchData {
public:
    // The folder the game's real data is copied from is HOOPHOP_DATA_DIR.
    static ScratchData& Instance();

    // The data folder of the scratch copy.
    const std::filesystem::path& Data() const { return _data; }
    // An empty data folder next to the copy, for inputs that make a whole folder.
    std::filesystem::path FreshEmptyData();
    // Writes bytes to a file under `folder`, making its directories.
    static void Write(const std::filesystem::path& file, const std::string& bytes);

    ~ScratchData();

private:
    ScratchData();
    std::filesystem::path _base;
    std::filesystem::path _data;
};

} // namespace hoophop::fuzz
