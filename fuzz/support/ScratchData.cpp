/*
 * Keeps one process-wide scratch copy of the real data, plus a sibling folder emptied on request,
 * both under a base named after the process id.
 */
#include "fuzz/support/ScratchData.h"

#include <unistd.h>

#include <fstream>

namespace hoophop::fuzz {
namespace fs = std::filesystem;

ScratchData& ScratchData::Instance() {
    static ScratchData scratch;
    return scratch;
}

ScratchData::ScratchData() {
    fs::path tmp = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    _base = tmp / ("hoophop-fuzz-" + std::to_string(::getpid()));
    // Process ids are reused, so a folder left by an earlier run is cleared before copying.
    fs::remove_all(_base);
    _data = _base / "data";
    fs::create_directories(_base);
    fs::copy(HOOPHOP_DATA_DIR, _data, fs::copy_options::recursive);
}

ScratchData::~ScratchData() {
    // With an error_code a failed removal is ignored instead of throwing from the destructor.
    std::error_code ec;
    fs::remove_all(_base, ec);
}

fs::path ScratchData::FreshEmptyData() {
    fs::path folder = _base / "folder" / "data";
    fs::remove_all(folder.parent_path());
    fs::create_directories(folder);
    return folder;
}

void ScratchData::Write(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace hoophop::fuzz
