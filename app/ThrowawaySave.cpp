#include "app/ThrowawaySave.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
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
    if (dash == 0 || dash == std::string::npos || dash > 9 || rest.size() != dash + 7) return std::nullopt;
    std::string digits = rest.substr(0, dash);
    if (digits.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    return static_cast<pid_t>(std::stol(digits));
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
        if (::kill(*owner, 0) == 0 || errno != ESRCH) continue;
        std::error_code removed;
        fs::remove_all(it->path(), removed);
        if (!removed) ++cleared;
    }
    return cleared;
}

} // namespace hoophop
