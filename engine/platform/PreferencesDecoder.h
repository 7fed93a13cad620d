#pragma once
// Reads the text of a preferences file: a JSON object of keys to ints ({"COINS": 60, "Level": 3}).
//
// The file comes from outside the game (a player can edit it, a disk can garble it), so nothing
// in it may stop the game from starting:
// - text that is not JSON, or JSON that is not an object, is a problem with the whole file;
// - inside an object, a value that is not an int in the int range (2.5, "3", null, [], 1e400, a
//   number of 400 digits) is one bad key: it is described in `badKeys` and left out, and every
//   other key is kept;
// - duplicate keys: the last one counts, as in any JSON reader.
// The decoder never throws, never recurses over the input's nesting and builds no tree of it, so
// a deeply nested or huge value costs only the time to scan it.
#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace engine {

class PreferencesDecoder {
public:
    // Larger files are refused before they are read: a real save holds a handful of keys, and
    // every store rewrites the whole file.
    static constexpr size_t MAX_FILE_BYTES = 1 << 20;

    struct Result {
        std::string problem;               // empty when the text is an object
        std::map<std::string, int> values; // the good keys
        std::vector<std::string> badKeys;  // one description per bad key, in file order
    };

    static Result Decode(const std::string& text);
};

} // namespace engine
