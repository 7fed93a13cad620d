#include "engine/content/JsonPointer.h"

#include <nlohmann/json.hpp>

namespace engine {

// nlohmann's json_pointer escapes the key ('~' as "~0", '/' as "~1"); the base is already a
// pointer, so it is only extended, never parsed again.
std::string JsonPointer::Append(const std::string& base, std::string_view key) {
    return base + (nlohmann::json::json_pointer() / std::string(key)).to_string();
}

std::string JsonPointer::Append(const std::string& base, size_t index) { return base + "/" + std::to_string(index); }

} // namespace engine
