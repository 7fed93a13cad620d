/*
 * Sends level progress to the analytics service, with the level number as plain decimal text, so
 * level 3 goes out as "3" whether it starts, fails or completes.
 */
#include "game/services/AnalyticsManager.h"

#include <string>

#include "engine/platform/Platform.h"
#include "game/play/LevelManager.h"
#include "game/services/FacebookManager.h"

namespace hoophop {

using engine::ProgressionStatus;

void AnalyticsManager::RegisterStart(int level) {
    engine::Platform::Analytics().ProgressionEvent(ProgressionStatus::Start, std::to_string(level));
}

void AnalyticsManager::RegisterFail(int level) {
    engine::Platform::Analytics().ProgressionEvent(ProgressionStatus::Fail, std::to_string(level));
}

void AnalyticsManager::RegisterCompletion(int level) {
    // The social report takes LevelManager's current counter, while the analytics event below
    // takes the caller's argument.
    FacebookManager::Instance().RegisterCompletion(LevelManager::Instance().Level());
    engine::Platform::Analytics().ProgressionEvent(ProgressionStatus::Complete, std::to_string(level));
}

} // namespace hoophop
