#pragma once
// One problem found in authored content: which file, where inside it, and why.
#include <string>
#include <vector>

namespace engine {

struct ContentError {
    std::string file;    // under the data folder as given: "data/templates/player.json"
    std::string pointer; // JSON pointer inside the file; empty when the problem is the whole file
    std::string reason;
    // For a problem that only says a referred-to file has problems of its own: that file, as
    // `file` names files. Empty for a problem that is a cause in itself.
    std::string referredFile = {};

    // "data/templates/player.json: /template/components/3/fields/_winEvent: no asset 'channels/wn'",
    // or "file: reason" for a problem with the whole file (missing, not JSON).
    std::string Text() const;
    bool operator==(const ContentError&) const = default;

    // Every error on its own line, for logs and the validator's output.
    static std::string Join(const std::vector<ContentError>& errors);
};

} // namespace engine
