/*
 * Writes one event-log line for each haptic request, naming its kind.
 */
#include "engine/platform/EventLogHaptics.h"

#include <nlohmann/json.hpp>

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

void EventLogHaptics::Play(HapticKind kind) { _log.Write({{"sdk", "haptics"}, {"kind", KindName(kind)}}); }

} // namespace engine
