/*
 * Checks and converts a path naming a file inside the data folder. Read takes it from JSON and
 * keeps the string only if Refusal finds nothing wrong; Write gives it back. An empty path is
 * written as null, and null reads back as an empty path. Refusal looks at the text alone, not at
 * the disk.
 */
#include "engine/core/DataFile.h"

#include <nlohmann/json.hpp>

namespace engine {

void DataFile::Write(nlohmann::json& out) const { out = path.empty() ? nlohmann::json(nullptr) : nlohmann::json(path); }

std::string DataFile::Refusal(const std::string& p) {
    const std::string quoted = "'" + p + "'";
    if (p.empty()) return "an empty path";
    if (p.front() == '/') return quoted + " is an absolute path; references are paths inside the data folder";
    if (p.find('\\') != std::string::npos)
        return quoted + " contains a backslash; paths inside the data folder use '/'";
    // Takes the parts between slashes one by one: "a//b" is refused for its empty middle part,
    // "a/" for the empty one after its last slash.
    for (size_t start = 0;;) {
        size_t slash = p.find('/', start);
        std::string part = p.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part == "..") return quoted + " leaves the data folder ('..' is not allowed)";
        if (part.empty() || part == ".") return quoted + " is not a plain path (empty or '.' part)";
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return {};
}

bool DataFile::Read(const nlohmann::json& json, std::string& error) {
    if (json.is_null()) {
        path.clear();
        return true;
    }
    if (!json.is_string()) {
        error = std::string("expected a file path inside the data folder, got ") + (json.is_array()    ? "an array"
                                                                                    : json.is_object() ? "an object"
                                                                                                       : json.dump());
        return false;
    }
    std::string p = json.get<std::string>();
    error = Refusal(p);
    if (!error.empty()) return false;
    path = std::move(p);
    return true;
}

} // namespace engine
