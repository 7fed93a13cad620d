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
    // Sent as a level starts, fails or is won, in play: written into the log's buffer.
    JsonLine& line = _log.Line().Begin();
    line.Text("progression", progression).Text("sdk", "analytics").Text("status", StatusName(status));
    if (line.Plain()) _log.WriteText(line.End());
    else _log.Write({{"sdk", "analytics"}, {"status", StatusName(status)}, {"progression", progression}});
}

} // namespace engine
