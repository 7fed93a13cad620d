/*
 * Keeps a platform index and a waypoint index, and resolves both afresh at every lookup. Advancing
 * does no check, so a step past the end shows up as an exception at the next lookup.
 */
#include "game/level/LevelModel.h"

#include "engine/core/Errors.h"
#include "engine/core/SceneObject.h"

namespace hoophop {

Platform& LevelModel::PlatformAt(size_t index) const {
    if (index >= _platforms.size()) throw engine::IndexOutOfRange(index, _platforms.size());
    return *_platforms[index];
}

// The lookup runs first for its range check alone, so a bad index throws before the player's place
// changes.
void LevelModel::GoToPlatform(size_t platform) {
    (void)PlatformAt(platform);
    _currentPlatform = static_cast<int>(platform);
    _currentNodeInsidePlatform = 0;
}

Platform& LevelModel::Current() const {
    if (_currentPlatform < 0) throw engine::IndexOutOfRange(static_cast<size_t>(-1), _platforms.size());
    return PlatformAt(static_cast<size_t>(_currentPlatform));
}

engine::Transform& LevelModel::Waypoint(int index) const {
    const auto& waypoints = Current().Waypoints();
    // The negative test comes before the cast, which would turn -1 into a huge unsigned number.
    if (index < 0 || static_cast<size_t>(index) >= waypoints.size())
        throw engine::IndexOutOfRange(static_cast<size_t>(index), waypoints.size());
    return waypoints[static_cast<size_t>(index)]->GetTransform();
}

glm::vec3 LevelModel::GetPlatformPosition() const { return Waypoint(_currentNodeInsidePlatform).Position(); }
glm::vec3 LevelModel::GetNextNodePosititon() const { return Waypoint(_currentNodeInsidePlatform + 1).Position(); }
engine::Transform& LevelModel::GetNextNodeTransfrom() const { return Waypoint(_currentNodeInsidePlatform + 1); }

// True when the next waypoint is the last one, not when the player stands on it: with 4 waypoints
// it holds at node 2.
bool LevelModel::IsFinishNode() const {
    return _currentNodeInsidePlatform + 1 == static_cast<int>(Current().Waypoints().size()) - 1;
}

} // namespace hoophop
