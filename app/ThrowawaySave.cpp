#include "app/ThrowawaySave.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "engine/platform/ProcessTag.h"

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
    static bool cleared = false;
    if (!cleared) ClearStale(base);
    cleared = true;
    std::string pattern = (base / (std::string(PREFIX) + std::to_string(::getpid()) + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) return false;
    _folder = pattern;
    return true;
}

std::optional<pid_t> ThrowawaySave::OwnerOf(const std::string& name) {
    // "hoophop-demo-<pid>-XXXXXX", the suffix six characters of mkdtemp's.
    const std::string prefix = PREFIX;
    if (name.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    std::string rest = name.substr(prefix.size());
    auto dash = rest.find('-');
    if (dash == std::string::npos || rest.size() != dash + 7) return std::nullopt;
    return engine::ProcessTag::Parse(rest.substr(0, dash));
}

int ThrowawaySave::ClearStale(const fs::path& base) {
    int cleared = 0;
    std::error_code ec;
    for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
        auto owner = OwnerOf(it->path().filename().string());
        if (!owner || *owner == ::getpid()) continue;
        // Only a real folder (never a link to one), of a process that is gone. A folder of a run
        // still going, or one whose owner cannot be told, is left alone.
        std::error_code st;
        if (!fs::is_directory(it->symlink_status(st)) || st) continue;
        if (!engine::ProcessTag::Gone(*owner)) continue;
        std::error_code removed;
        fs::remove_all(it->path(), removed);
        if (!removed) ++cleared;
    }
    return cleared;
}

} // namespace hoophop
