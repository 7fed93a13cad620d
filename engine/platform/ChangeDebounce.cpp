/*
 * Holds the pending changes without duplicates, in the order first seen; Note stamps the batch's
 * first and latest times, and Settled weighs both against the caller's clock.
 */
#include "engine/platform/ChangeDebounce.h"

#include <algorithm>

namespace engine {

namespace {
ChangeDebounce::Clock::duration Seconds(double s) {
    return std::chrono::duration_cast<ChangeDebounce::Clock::duration>(std::chrono::duration<double>(std::max(s, 0.0)));
}
} // namespace

ChangeDebounce::ChangeDebounce(double quiet, double longest) : _quiet(Seconds(quiet)), _longest(Seconds(longest)) {}

void ChangeDebounce::Note(const std::vector<std::string>& changes, Clock::time_point now) {
    if (changes.empty()) return;
    if (_batch.empty()) _first = now;
    _last = now;
    for (const auto& c : changes)
        if (std::find(_batch.begin(), _batch.end(), c) == _batch.end()) _batch.push_back(c);
}

std::optional<std::vector<std::string>> ChangeDebounce::Settled(Clock::time_point now) {
    if (_batch.empty()) return std::nullopt;
    // With the defaults, changes at 0 and 0.04 s settle at 0.09 s; one every 0.04 s goes out at
    // 0.4 s.
    if (now - _last < _quiet && now - _first < _longest) return std::nullopt;
    std::vector<std::string> out;
    out.swap(_batch);
    return out;
}

} // namespace engine
