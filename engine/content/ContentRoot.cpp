/*
 * Turns a reference written in content into a checked path under the data folder, and lists the
 * references found there. The constructor resolves the folder once; LocateFile resolves a request
 * against that canonical path and compares the two, so both sides have had their links followed.
 * An empty canonical path marks a folder that could not be used at construction.
 */
#include "engine/content/ContentRoot.h"

#include <algorithm>
#include <system_error>

#include "engine/core/DataFile.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
bool Within(const fs::path& inner, const fs::path& outer) {
    // Compared part by part, not as text: for outer /data, inner /data/a.json matches to the end
    // of outer, while /data2/a.json stops at data2 although the string begins the same.
    auto [o, i] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
    return o == outer.end();
}
} // namespace

ContentRoot::ContentRoot(fs::path root) : _root(std::move(root)) {
    std::error_code ec;
    _canonical = fs::canonical(_root, ec);
    if (ec || !fs::is_directory(_canonical)) _canonical.clear();
}

std::string ContentRoot::Display(const std::string& reference) const {
    return (_root / (reference + ".json")).lexically_normal().generic_string();
}

ContentRoot::Status ContentRoot::Locate(const std::string& ref, fs::path& file, std::string& reason) const {
    return LocateFile(ref, ".json", file, reason);
}

ContentRoot::Status ContentRoot::LocateFile(const std::string& ref, const std::string& suffix, fs::path& file,
                                            std::string& reason) const {
    const std::string quoted = "'" + ref + "'";
    reason = DataFile::Refusal(ref);
    if (!reason.empty()) return Status::Refused;
    if (_canonical.empty()) {
        reason = "the data folder '" + _root.string() + "' does not exist";
        return Status::Refused;
    }
    std::error_code ec;
    // weakly_canonical accepts a path whose last parts do not exist, so an absent file reaches the
    // Missing answer below instead of failing here.
    fs::path resolved = fs::weakly_canonical(_canonical / (ref + suffix), ec);
    if (ec) {
        reason = quoted + " cannot be resolved: " + ec.message();
        return Status::Refused;
    }
    if (!Within(resolved, _canonical)) {
        reason = quoted + " leads outside the data folder (through a symbolic link)";
        return Status::Refused;
    }
    if (!fs::is_regular_file(resolved, ec)) return Status::Missing;
    file = resolved;
    return Status::Found;
}

std::vector<std::string> ContentRoot::AllReferences() const {
    std::vector<std::string> out;
    if (_canonical.empty()) return out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(_canonical, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::path& p = it->path();
        if (p.extension() != ".json" || !it->is_regular_file(ec)) continue;
        std::string rel = p.lexically_relative(_canonical).generic_string();
        // Drops the five characters of the extension: channels/win.json becomes channels/win, the
        // form Locate takes.
        out.push_back(rel.substr(0, rel.size() - 5));
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace engine
