/*
 * Turns each analytics call into one event-log line, with the status written as a lower-case word.
 */
#include "engine/platform/EventLogAnalytics.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {
const char* StatusName(ProgressionStatus status) {
    switch (status) {
    case ProgressionStatus::Start: return "start";
    case ProgressionStatus::Complete: return "complete";
    case ProgressionStatus::Fail: return "fail";
    }
    // Reached only by a value outside the enumerators; its line is still written, with this word
    // as status.
    return "unknown";
}
} // namespace

void EventLogAnalytics::Initialize() { _log.Write({{"sdk", "analytics"}, {"event", "init"}}); }

void EventLogAnalytics::ProgressionEvent(ProgressionStatus status, const std::string& progression) {
    _log.Write({{"sdk", "analytics"}, {"status", StatusName(status)}, {"progression", progression}});
}

} // namespace engine
