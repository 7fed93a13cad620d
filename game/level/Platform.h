#pragma once
// A platform of the level chain, on the root of a platform template. The template's root lies
// midway between its start and finish points; the level build relies on that.
//
// Authored fields:
//   _startPlatform   where the platform begins
//   _finishPlatform  where it ends; its position and forward direction place the next platform
//   _waypoints       the player's path across it, in walking order (land on 0, leave from last)
//   _hoops           the hoops standing on it (read by nothing in the game; for designers)
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

namespace hoophop {

class Platform : public engine::Component {
    HH_COMPONENT(Platform)
public:
    engine::Transform& StartPlatform() const;
    engine::Transform& FinishPlatform() const;
    const std::vector<engine::Handle<engine::SceneObject>>& Waypoints() const { return _waypoints; }
    const std::vector<engine::Handle<engine::Component>>& Hoops() const { return _hoops; }

    void VisitFields(engine::FieldVisitor& v) override;

protected:
    engine::Handle<engine::SceneObject> _startPlatform;
    engine::Handle<engine::SceneObject> _finishPlatform;
    std::vector<engine::Handle<engine::SceneObject>> _waypoints;
    std::vector<engine::Handle<engine::Component>> _hoops;

    friend class PlatformBuilder; // tests and tools assemble platforms in code
};

} // namespace hoophop
