#include "engine/content/ContentRoot.h"

#include <algorithm>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

namespace {
bool Within(const fs::path& inner, const fs::path& outer) {
    auto [o, i] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
    return o == outer.end();
}
} // namespace

ContentRoot::ContentRoot(fs::path root) : _root(std::move(root)) {
    std::error_code ec;
    _canonical = fs::canonical(_root, ec);
    if (ec || !fs::is_directory(_canonical)) _canonical.clear();
    // The folder's own name as written ("data"), whatever the path to it looks like.
    fs::path normal = _root.lexically_normal();
    _displayName = normal.filename().string();
    if (_displayName.empty()) _displayName = normal.parent_path().filename().string();
    if (_displayName.empty() || _displayName == ".") _displayName = _canonical.filename().string();
}

std::string ContentRoot::Display(const std::string& reference) const { return _displayName + "/" + reference + ".json"; }

ContentRoot::Status ContentRoot::Locate(const std::string& ref, fs::path& file, std::string& reason) const {
    const std::string quoted = "'" + ref + "'";
    if (ref.empty()) {
        reason = "an empty path";
        return Status::Refused;
    }
    if (ref.front() == '/') {
        reason = quoted + " is an absolute path; references are paths inside the data folder";
        return Status::Refused;
    }
    if (ref.find('\\') != std::string::npos) {
        reason = quoted + " contains a backslash; paths inside the data folder use '/'";
        return Status::Refused;
    }
    for (size_t start = 0;;) {
        size_t slash = ref.find('/', start);
        std::string part = ref.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part == "..") {
            reason = quoted + " leaves the data folder ('..' is not allowed)";
            return Status::Refused;
        }
        if (part.empty() || part == ".") {
            reason = quoted + " is not a plain path (empty or '.' part)";
            return Status::Refused;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    if (_canonical.empty()) {
        reason = "the data folder '" + _root.string() + "' does not exist";
        return Status::Refused;
    }
    std::error_code ec;
    fs::path resolved = fs::weakly_canonical(_canonical / (ref + ".json"), ec);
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
        out.push_back(rel.substr(0, rel.size() - 5));
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace engine
