#pragma once
// Haptics in a page: each Play is the desktop's event-log line (EventLogHaptics) and, where the
// browser has a vibration motor to offer (navigator.vibrate: Android's browsers; not iOS), a
// vibration of the kind's pattern. Without one it stays quiet. The game decides whether to
// play at all (its vibration setting, the light tap's throttle); this only plays what it asks.
#include <span>

#include "engine/platform/EventLog.h"
#include "engine/platform/EventLogHaptics.h"
#include "engine/platform/HapticsPlayer.h"

namespace engine {

class BrowserHaptics : public HapticsPlayer {
public:
    explicit BrowserHaptics(EventLog& log) : _log(log) {}
    void Play(HapticKind kind) override;

    // The kind's vibration: milliseconds on, off, on, ... as navigator.vibrate takes them.
    // Impacts are one pulse growing with their weight; a success two short ones, a failure
    // three long ones.
    static std::span<const int> Pattern(HapticKind kind);

private:
    EventLogHaptics _log;
};

} // namespace engine
