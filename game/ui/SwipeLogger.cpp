/*
 * Keeps a subscription to the detector's swipeEvent from OnStart to OnDestroy and logs each
 * direction it receives.
 */
#include "game/ui/SwipeLogger.h"

#include <string>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "game/ui/SwipeDetector.h"

namespace hoophop {

void SwipeLogger::OnStart() {
    if (!SwipeDetector::instance) throw engine::MissingReference("there is no SwipeDetector in the scene");
    SwipeDetector::instance->swipeEvent.Register({this, &SwipeLogger::OnSwipe});
}

void SwipeLogger::OnDestroy() {
    // The detector may be gone before this component at teardown, so a missing one is passed over
    // here.
    if (SwipeDetector::instance) SwipeDetector::instance->swipeEvent.Unregister({this, &SwipeLogger::OnSwipe});
}

void SwipeLogger::OnSwipe(SwipeDirection direction) {
    engine::Log::Info(std::string("SWIPE ") + SwipeDirectionName(direction));
}

} // namespace hoophop
