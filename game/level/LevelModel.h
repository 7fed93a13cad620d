#pragma once
// The chain of the current level and the player's place in it: which platform, which waypoint.
// Every index is checked; one outside its list fails with IndexOutOfRange.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "game/level/Platform.h"

namespace hoophop {

class LevelModel {
public:
    void AddPlatform(Platform* platform) { _platforms.emplace_back(platform); }
    glm::vec3 GetPlatformPosition() const;
    glm::vec3 GetNextNodePosititon() const;
    engine::Transform& GetNextNodeTransfrom() const;
    bool IsFinishNode() const;
    void ArrivedToNode() { ++_currentNodeInsidePlatform; }
    void GoToNextPlatfrom() {
        ++_currentPlatform;
        _currentNodeInsidePlatform = 0;
    }

    // The player's place set outright (a run started at a platform): checked like every index.
    void GoToPlatform(size_t platform);

    size_t PlatformCount() const { return _platforms.size(); }
    Platform& PlatformAt(size_t index) const;
    int CurrentPlatform() const { return _currentPlatform; }
    int CurrentNodeInsidePlatform() const { return _currentNodeInsidePlatform; }

private:
    Platform& Current() const;
    engine::Transform& Waypoint(int index) const;

    std::vector<engine::Handle<Platform>> _platforms;
    int _currentPlatform = 0;
    int _currentNodeInsidePlatform = 0;
};

} // namespace hoophop
