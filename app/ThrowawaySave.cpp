/*
 * Makes a uniquely named folder under the temporary directory, which the destructor deletes with
 * everything in it.
 */
#include "app/ThrowawaySave.h"

#include <cstdlib>
#include <string>

namespace hoophop {

namespace fs = std::filesystem;

ThrowawaySave::~ThrowawaySave() {
    if (_folder.empty()) return;
    std::error_code ec;
    fs::remove_all(_folder, ec);
}

bool ThrowawaySave::Create() {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) return false;
    // mkdtemp replaces the X's in place, so pattern then holds the real path.
    std::string pattern = (base / "hoophop-demo-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return false;
    _folder = pattern;
    return true;
}

} // namespace hoophop
