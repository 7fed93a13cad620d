#include "engine/content/JsonPointer.h"

namespace engine {

std::string JsonPointer::Append(const std::string& base, std::string_view key) {
    std::string out = base;
    out += '/';
    for (char ch : key) {
        if (ch == '~') out += "~0";
        else if (ch == '/') out += "~1";
        else out += ch;
    }
    return out;
}

std::string JsonPointer::Append(const std::string& base, size_t index) { return base + "/" + std::to_string(index); }

} // namespace engine
