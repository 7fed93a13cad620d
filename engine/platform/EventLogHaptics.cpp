#include "engine/platform/EventLogHaptics.h"

namespace engine {
namespace {
const char* KindName(HapticKind kind) {
    switch (kind) {
    case HapticKind::Success: return "success";
    case HapticKind::Failure: return "failure";
    case HapticKind::LightImpact: return "light";
    case HapticKind::MediumImpact: return "medium";
    case HapticKind::HeavyImpact: return "heavy";
    }
    // Only a value outside the enumerators gets here, so an odd kind still leaves a line.
    return "unknown";
}
} // namespace

void EventLogHaptics::Play(HapticKind kind) {
    // Sent on every bump in play: written straight as text, nothing built.
    _log.WriteText(_log.Line().Begin().Text("kind", KindName(kind)).Text("sdk", "haptics").End());
}

} // namespace engine
