/*
 * Turns content errors into text, one error per line, leaving the pointer out when the problem
 * concerns a whole file.
 */
#include "engine/content/ContentError.h"

namespace engine {

std::string ContentError::Text() const {
    if (pointer.empty()) return file + ": " + reason;
    return file + ": " + pointer + ": " + reason;
}

std::string ContentError::Join(const std::vector<ContentError>& errors) {
    std::string out;
    for (const auto& e : errors) {
        if (!out.empty()) out += '\n';
        out += e.Text();
    }
    return out;
}

} // namespace engine
