#pragma once
// What a designer most likely meant by a name that is not there: the closest of the names that
// are, by edits (insertions, deletions, substitutions, ignoring case), when it is close enough
// to be a typo rather than another word; and the hint the loader's messages add for it.
#include <string>
#include <vector>

namespace engine {

// The closest candidate within a third of the typo's length in edits (at least one), or "".
std::string NearestName(const std::string& typo, const std::vector<std::string>& candidates);
// " (did you mean 'x'?)" for the nearest candidate, "" when none is close.
std::string DidYouMean(const std::string& typo, const std::vector<std::string>& candidates);

} // namespace engine
