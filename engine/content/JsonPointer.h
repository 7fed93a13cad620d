#pragma once
// Builds JSON pointers ("/template/components/3/fields/_winEvent") for content error messages,
// so a designer can find the exact value a problem is about.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class JsonPointer {
public:
    // Appends one object key, escaped the way JSON pointers escape '~' and '/'.
    static std::string Append(const std::string& base, std::string_view key);
    static std::string Append(const std::string& base, size_t index);
};

} // namespace engine
