/*
 * Finds the known name fewest edits away from a misspelt one, within a limit that grows with its
 * length. DidYouMean turns that answer into a hint, and no match into an empty one.
 */
#include "engine/core/NearestName.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {
size_t Edits(const std::string& a, const std::string& b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            // Kept before it is overwritten: the next column needs it as its diagonal.
            size_t above = row[j];
            bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                        std::tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}
} // namespace

std::string NearestName(const std::string& typo, const std::vector<std::string>& candidates) {
    // Long inputs are not typos of a name; this also keeps the table small.
    if (typo.empty() || typo.size() > 256) return "";
    // "jmup" is allowed 4 / 3 = 1 edit, so "jump", two substitutions away, is not offered.
    const size_t allowed = std::max<size_t>(1, typo.size() / 3);
    std::string best;
    size_t bestEdits = allowed + 1;
    for (const auto& c : candidates) {
        // The difference in length is the least number of edits possible, so these need no table.
        if (c == typo || c.size() > typo.size() + allowed || c.size() + allowed < typo.size()) continue;
        size_t e = Edits(typo, c);
        // Strictly fewer, so the first of equally close candidates wins.
        if (e < bestEdits) bestEdits = e, best = c;
    }
    return best;
}

std::string DidYouMean(const std::string& typo, const std::vector<std::string>& candidates) {
    std::string near = NearestName(typo, candidates);
    return near.empty() ? "" : " (did you mean '" + near + "'?)";
}

} // namespace engine
