/*
 * Resolves a platform's two end points through handles, which must be set before either getter is
 * called, and lists the authored fields by name.
 */
#include "game/level/Platform.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"

namespace hoophop {

engine::Transform& Platform::StartPlatform() const { return _startPlatform->GetTransform(); }

engine::Transform& Platform::FinishPlatform() const { return _finishPlatform->GetTransform(); }

void Platform::VisitFields(engine::FieldVisitor& v) {
    v("_startPlatform", _startPlatform);
    v("_finishPlatform", _finishPlatform);
    v("_waypoints", _waypoints);
    v("_hoops", _hoops);
}

} // namespace hoophop
