#pragma once
// Desktop analytics: each call is one event-log line.
//   {"event":"init","sdk":"analytics"}
//   {"progression":"0","sdk":"analytics","status":"start"}   (status start / complete / fail)
#include "engine/platform/AnalyticsSdk.h"
#include "engine/platform/EventLog.h"

namespace engine {

class EventLogAnalytics : public AnalyticsSdk {
public:
    explicit EventLogAnalytics(EventLog& log) : _log(log) {}
    void Initialize() override;
    void ProgressionEvent(ProgressionStatus status, const std::string& progression) override;

private:
    EventLog& _log;
};

} // namespace engine
