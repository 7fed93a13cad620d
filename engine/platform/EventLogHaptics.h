#pragma once
// Desktop haptics (no motor): each Play is one event-log line,
//   {"kind":"success","sdk":"haptics"}   (kinds success, failure, light, medium, heavy)
#include "engine/platform/EventLog.h"
#include "engine/platform/HapticsPlayer.h"

namespace engine {

class EventLogHaptics : public HapticsPlayer {
public:
    explicit EventLogHaptics(EventLog& log) : _log(log) {}
    void Play(HapticKind kind) override;

private:
    EventLog& _log;
};

} // namespace engine
