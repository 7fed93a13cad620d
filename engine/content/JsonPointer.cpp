#include "engine/content/JsonPointer.h"

#include <nlohmann/json.hpp>

namespace engine {

// nlohmann's json_pointer does the escaping ('~' as "~0", '/' as "~1"); the base is always one
// this class built, so it parses.
std::string JsonPointer::Append(const std::string& base, std::string_view key) {
    return (nlohmann::json::json_pointer(base) / std::string(key)).to_string();
}

std::string JsonPointer::Append(const std::string& base, size_t index) {
    return (nlohmann::json::json_pointer(base) / index).to_string();
}

} // namespace engine
